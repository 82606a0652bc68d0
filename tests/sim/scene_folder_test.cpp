// Scenes from a folder given at run time, played on the desktop's clock.

#include <gtest/gtest.h>

#include "plugin/plugin_object.h"
#include "support/sim_world.h"

namespace orvo::sim {
namespace {

using testing::SimWorld;

constexpr const char* kBlink = R"({
  "start": "on",
  "sprites": {"lamp": {"picture": "灯\\灯.bmp", "at": [100, 120]}},
  "states": {
    "on": {"show": ["lamp"], "rules": [{"after_ms": 1000, "go": "off"}]},
    "off": {"rules": [{"key": 13, "go": "on"}]}
  }
})";

SimDesktopOptions Playing(const testing::TempFolder& scenes, const std::string& scene) {
  SimDesktopOptions options;
  options.scene_folders = {scenes.path()};
  options.client_scene = scene;
  return options;
}

class SceneFolderTest : public ::testing::Test {
 protected:
  SceneFolderTest() { scenes.Write("blink.json", kBlink); }
  testing::TempFolder scenes;
};

TEST_F(SceneFolderTest, TimersRunOnTheDesktopsGameClock) {
  SimWorld world(Playing(scenes, "blink"));
  const platform::WindowHandle window = world.desktop.MainWindow(world.desktop.StartGameClient());
  auto engine = world.Engine(window);
  const auto lamp = [&] { return engine->FindPicE(0, 0, 400, 400, "灯\\\\灯.bmp", "000000", 0.9, 0); };
  EXPECT_EQ(lamp(), "0|100|120");
  world.clock.Advance(999);
  EXPECT_EQ(lamp(), "0|100|120");
  world.clock.Advance(1);
  EXPECT_EQ(lamp(), plugin::kNotFound);
  engine->KeyPress(13);
  EXPECT_EQ(lamp(), "0|100|120");
  EXPECT_EQ(world.desktop.SceneState(window), "on");
}

TEST_F(SceneFolderTest, AFileInTheFolderOverridesTheBuiltInSceneOfTheSameName) {
  scenes.Write("login.json", kBlink);
  SimWorld world(Playing(scenes, "login"));
  const platform::WindowHandle window = world.desktop.MainWindow(world.desktop.StartGameClient());
  EXPECT_EQ(world.desktop.SceneState(window), "on");
}

TEST_F(SceneFolderTest, AWrongSceneFileStopsTheDesktopWithItsMessage) {
  scenes.Write("broken.json", R"({"start": "x", "states": {"a": {}}})");
  try {
    SimWorld world(Playing(scenes, "broken"));
    FAIL() << "no error";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("broken.json: /start: unknown state \"x\""), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace orvo::sim
