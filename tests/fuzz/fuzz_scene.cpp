// The scene loader on any text, as a scene file of a --scene-folder: it may extend the built-in
// scenes. A scene is either read or refused with a SceneError naming the file; nothing else may
// escape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/scene_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvo::sim;
  const SceneSource source{"fuzz.json", std::string(reinterpret_cast<const char*>(data), size)};
  const SceneFinder built_in = [](const std::string& name) -> std::optional<SceneSource> {
    const auto& scenes = BuiltInScenes();
    const auto it = scenes.find(name);
    if (it == scenes.end()) return std::nullopt;
    return SceneSource{name + ".json", it->second};
  };
  try {
    const Scene scene = ParseScene(source, "fuzz", built_in);
    if (scene.states.count(scene.start) == 0) std::abort();
  } catch (const SceneError& e) {
    if (std::string(e.what()).rfind("fuzz.json: ", 0) != 0 &&
        std::string(e.what()).find(".json: ") == std::string::npos)
      std::abort();
  }
  return 0;
}
