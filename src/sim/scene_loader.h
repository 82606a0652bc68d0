#pragma once
// Scene files: JSON, validated on load. Every error names the file, the position (line and
// column for a syntax error, a JSON pointer for a wrong member) and what is wrong. The format is
// described in src/sim/scenes/README.md.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/scene.h"

namespace orvo::sim {

class SceneError : public std::runtime_error {
 public:
  SceneError(const std::string& file, const std::string& position, const std::string& problem)
      : std::runtime_error(file + ": " + position + ": " + problem),
        position_(position),
        problem_(problem) {}
  explicit SceneError(const std::string& message) : std::runtime_error(message) {}

  // Where in the file and what, when the error has a position ("" otherwise).
  const std::string& position() const { return position_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string position_, problem_;
};

// The text of a scene file by scene name, with the file name used in messages; nullopt when
// there is no such scene.
struct SceneSource {
  std::string file;
  std::string text;
};
using SceneFinder = std::function<std::optional<SceneSource>(const std::string& name)>;

// Parses and validates one scene. `find` resolves the scene named by "extends".
Scene ParseScene(const SceneSource& source, const std::string& name, const SceneFinder& find);

// Scenes by name: the files <name>.json of the given folders (earlier folders first), then the
// scenes built into the program (src/sim/scenes/*.json).
class SceneLibrary {
 public:
  explicit SceneLibrary(std::vector<std::string> folders = {});
  // Throws SceneError when the scene is missing or wrong. Loaded scenes are kept.
  std::shared_ptr<const Scene> Load(const std::string& name);
  std::optional<SceneSource> Find(const std::string& name) const;
  // Names of the built-in scenes.
  static std::vector<std::string> BuiltInNames();

 private:
  std::vector<std::string> folders_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const Scene>> loaded_;
};

// The built-in scene files (generated from src/sim/scenes/*.json at build time).
const std::map<std::string, std::string>& BuiltInScenes();

}  // namespace orvo::sim
