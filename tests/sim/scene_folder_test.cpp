// Scenes from a folder given at run time, played on the desktop's clock.

#include <gtest/gtest.h>

#include <filesystem>

#include "plugin/plugin_object.h"
#include "support/sim_world.h"
#include "text/utf8_path.h"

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

// A client that exits on a timer is gone from every list at that time, though nothing has
// captured or clicked since.
TEST_F(SceneFolderTest, AClientThatExitsOnATimerIsGoneFromEveryList) {
  scenes.Write("quitter.json",
               R"({"start": "a", "states": {"a": {"rules": [{"after_ms": 1000, "exit": true}]}}})");
  const struct {
    const char* look;
    bool (*sees_client)(SimDesktop&, platform::ProcessId, platform::WindowHandle);
  } looks[] = {
      {"Processes",
       [](SimDesktop& d, platform::ProcessId pid, platform::WindowHandle) {
         const auto processes = d.Processes();
         for (const platform::ProcessEntry& p : processes.value())
           if (p.pid == pid) return true;
         return false;
       }},
      {"GameClients",
       [](SimDesktop& d, platform::ProcessId pid, platform::WindowHandle) {
         for (platform::ProcessId p : d.GameClients())
           if (p == pid) return true;
         return false;
       }},
      {"TopLevelWindows",
       [](SimDesktop& d, platform::ProcessId, platform::WindowHandle window) {
         for (const platform::WindowInfo& w : d.TopLevelWindows())
           if (w.handle == window) return true;
         return false;
       }},
      {"IsWindow", [](SimDesktop& d, platform::ProcessId, platform::WindowHandle window) {
         return d.IsWindow(window);
       }},
      {"MainWindow", [](SimDesktop& d, platform::ProcessId pid, platform::WindowHandle) {
         return d.MainWindow(pid) != 0;
       }},
      {"SetWindowTitle", [](SimDesktop& d, platform::ProcessId, platform::WindowHandle window) {
         return d.SetWindowTitle(window, "1");
       }},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.look);
    SimWorld world(Playing(scenes, "quitter"));
    const platform::ProcessId pid = world.desktop.StartGameClient();
    const platform::WindowHandle window = world.desktop.MainWindow(pid);
    world.clock.Advance(999);
    EXPECT_TRUE(look.sees_client(world.desktop, pid, window));
    world.clock.Advance(1);
    EXPECT_FALSE(look.sees_client(world.desktop, pid, window));
  }
}

// Timers act at their own game time, however seldom anyone looks: a launcher that ended runs no
// later timer, and every launch that fired starts its own game client.
TEST_F(SceneFolderTest, TimersActTheSameWhenLookedAtSeldomOrOften) {
  scenes.Write("quit.json", R"({"start": "a", "states": {"a": {"rules": [
      {"after_ms": 100, "exit": true}, {"after_ms": 200, "launch": true, "go": "b"}]}, "b": {}}})");
  scenes.Write("spawn.json", R"({"start": "a", "states": {"a": {"rules": [
      {"after_ms": 100, "launch": true}, {"after_ms": 200, "launch": true},
      {"after_ms": 250, "go": "done"}]}, "done": {}}})");
  const struct {
    const char* scene;
    std::size_t clients_at_300;
  } cases[] = {{"quit", 0}, {"spawn", 2}};
  for (const auto& c : cases) {
    for (const std::int64_t step : {300, 50}) {
      SCOPED_TRACE(std::string(c.scene) + ", a look every " + std::to_string(step) + " ms");
      SimDesktopOptions options;
      options.scene_folders = {scenes.path()};
      options.launcher_scene = c.scene;  // its clients play the login, which launches nothing
      SimWorld world(options);
      ASSERT_TRUE(world.desktop.StartProgram(options.launcher_path, "", true));
      for (std::int64_t t = 0; t < 300; t += step) {
        world.clock.Advance(step);
        world.desktop.GameClients();
      }
      EXPECT_EQ(world.desktop.GameClients().size(), c.clients_at_300);
    }
  }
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

// An override that is there but cannot be read (here a folder of its name) is refused, naming
// it: the built-in scene of that name would play without a word.
TEST_F(SceneFolderTest, AnOverrideThatCannotBeReadIsRefused) {
  std::filesystem::create_directories(text::PathFromUtf8(scenes.File("login.json")));
  try {
    SimWorld world(Playing(scenes, "login"));
    FAIL() << "the built-in scene played";
  } catch (const SceneError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind(scenes.path(), 0), 0u) << message;
    EXPECT_TRUE(message.ends_with("login.json: cannot read the file")) << message;
  }
}

}  // namespace
}  // namespace orvo::sim
