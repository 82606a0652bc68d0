#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "plugin/engine_plugin.h"
#include "plugin/plugin_object.h"
#include "support/sim_world.h"
#include "support/temp_folder.h"
#include "vision/dictionary.h"

namespace orvo::plugin {
namespace {

using testing::SimWorld;

constexpr const char* kKeypad = "小键盘回车.bmp";

class EngineOverSim : public ::testing::Test {
 protected:
  SimWorld world;
  platform::ProcessId client = world.desktop.StartGameClient();
  WindowHandle window = world.desktop.MainWindow(client);
  std::unique_ptr<EnginePlugin> engine = world.Engine(window);

  std::string FindKeypad() { return engine->FindPicE(74, 204, 941, 690, kKeypad, "000000", 0.9, 0); }
};

TEST_F(EngineOverSim, VersionIsTheComponentsVersion) { EXPECT_EQ(engine->Ver(), "7.2450"); }

TEST_F(EngineOverSim, BindsOnlyToAWindowThatExistsWithAcceptedModes) {
  EnginePlugin fresh(world.desktop);
  EXPECT_EQ(SimWorld::Bind(fresh, 0), 0);
  EXPECT_EQ(SimWorld::Bind(fresh, 0x7fff0000), 0);
  EXPECT_EQ(fresh.bound(), 0u);
  EXPECT_EQ(SimWorld::Bind(fresh, window), 1);
  EXPECT_EQ(fresh.bound(), window);
  // A failed binding keeps the earlier one.
  EXPECT_EQ(fresh.BindWindowEx(window, "opengl", "windows", "windows", "", 0), 0);
  EXPECT_EQ(fresh.bound(), window);
}

TEST(BindModes, AcceptedAndRejectedTexts) {
  struct Case {
    const char *display, *mouse, *keypad, *public_mode;
    int mode;
    bool valid;
  };
  const Case cases[] = {
      {"gdi2", "dx.mouse.position.lock.api|dx.mouse.api", "windows", "dx.public.active.api", 0, true},
      {"normal", "normal", "normal", "", 0, true},
      {"dx2", "windows3", "dx.keypad.input.lock.api|dx.keypad.state.api", "", 101, true},
      {"gdi9", "windows", "windows", "", 0, false},
      {"gdi", "dx.mouse.", "windows", "", 0, false},
      {"gdi", "windows", "dx.keypad.api||dx.keypad.x", "", 0, false},
      {"gdi", "windows", "windows", "active", 0, false},
      {"gdi", "windows", "windows", "", 8, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValidBindModes(c.display, c.mouse, c.keypad, c.public_mode, c.mode), c.valid)
        << c.display << " " << c.mouse << " " << c.keypad << " " << c.public_mode << " " << c.mode;
}

TEST_F(EngineOverSim, FindsARenderedSpriteAtItsPlaceInClientPixels) {
  EXPECT_EQ(FindKeypad(), kNotFound);  // the login screen starts without the keypad
  SimWorld::ClickAt(*engine, 882, 304);  // the password field shows it
  EXPECT_EQ(FindKeypad(), "0|600|560");
  // The same picture later in a list keeps its index; a region that cuts the sprite misses it.
  EXPECT_EQ(engine->FindPicE(74, 204, 941, 690, "|包裹栏.bmp|" + std::string(kKeypad), "000000", 0.9, 0),
            "2|600|560");
  EXPECT_EQ(engine->FindPicE(605, 204, 941, 690, kKeypad, "000000", 0.9, 0), kNotFound);
  // Positions are the client's, whichever place the window has on the screen.
  const platform::WindowHandle second =
      world.desktop.MainWindow(world.desktop.StartGameClient("login-keypad"));
  auto other = world.Engine(second);
  EXPECT_EQ(other->FindPicE(0, 0, 1279, 799, kKeypad, "000000", 0.9, 0), "0|600|560");
  EXPECT_NE(world.desktop.ScreenRectOfClient(second)->x1, world.desktop.ScreenRectOfClient(window)->x1);
}

TEST_F(EngineOverSim, MalformedArgumentsFindNothing) {
  SimWorld::ClickAt(*engine, 882, 304);
  EXPECT_EQ(engine->FindPicE(74, 204, 941, 690, kKeypad, "zz0000", 0.9, 0), kNotFound);
  EXPECT_EQ(engine->FindPicE(74, 204, 941, 690, "missing.bmp", "000000", 0.9, 0), kNotFound);
  EXPECT_EQ(engine->FindPicE(941, 690, 74, 204, kKeypad, "000000", 0.9, 0), kNotFound);
  EXPECT_EQ(engine->FindStrE(547, 260, 733, 360, "角色选择", "not a colour", 0.9), kNotFound);
}

TEST_F(EngineOverSim, AClosedWindowFindsNothingAndTakesNoInput) {
  ASSERT_TRUE(world.desktop.TerminateProcess(client, 0));
  EXPECT_EQ(FindKeypad(), kNotFound);
  EXPECT_EQ(engine->MoveTo(1, 1), 0);
  EXPECT_EQ(engine->LeftClick(), 0);
}

TEST_F(EngineOverSim, InputReachesTheScene) {
  SimWorld::ClickAt(*engine, 861, 278);
  EXPECT_EQ(engine->SendString(window, "acc"), 1);
  EXPECT_EQ(engine->KeyPress(8), 1);
  EXPECT_EQ(world.desktop.SceneField(window, "account"), "ac");
  EXPECT_EQ(engine->KeyPress(13), 1);
  EXPECT_EQ(world.desktop.SceneState(window), "login_confirm");
  EXPECT_EQ(engine->SendString(0x7fff0000, "x"), 0);
}

TEST_F(EngineOverSim, TextForWindowZeroIsTypedNowhere) {
  // The client is the front window with its account field active: on the screen, typed text
  // would reach it.
  SimWorld::ClickAt(*engine, 861, 278);
  EXPECT_EQ(engine->SendString(0, "pw1"), 0);
  platform::InputEvent text;
  text.kind = platform::InputEvent::Kind::Text;
  text.text = "pw1";
  EXPECT_FALSE(world.desktop.SendInput(0, text));
  EXPECT_EQ(world.desktop.SceneField(window, "account"), "");
  EXPECT_EQ(engine->SendString(window, "acc"), 1);
  EXPECT_EQ(world.desktop.SceneField(window, "account"), "acc");
}

TEST_F(EngineOverSim, FindsMenuTextWithTheDictionaryOfThePictureFolder) {
  auto in_game = world.Engine(world.desktop.MainWindow(world.desktop.StartGameClient("login-in-game")));
  const auto menu = [&] {
    return in_game->FindStrE(547, 260, 733, 360, "角色选择", "ffc800-303030", 0.9);
  };
  EXPECT_EQ(menu(), kNotFound);
  in_game->KeyPress(27);  // Esc opens the game menu
  EXPECT_EQ(menu(), "0|580|300");
  in_game->KeyPress(27);
  EXPECT_EQ(menu(), kNotFound);
  // Without a dictionary the text search finds nothing.
  EnginePlugin bare(world.desktop);
  SimWorld::Bind(bare, in_game->bound());
  bare.KeyPress(27);
  EXPECT_EQ(bare.FindStrE(547, 260, 733, 360, "角色选择", "ffc800-303030", 0.9), kNotFound);
  EXPECT_EQ(bare.SetDict(0, "no-such-file.txt"), 0);
}

// Every slot's object sets the same zk.txt: they share one dictionary while the file's bytes stay
// the same (a private copy of a large one each would not fit a 32-bit process), and a file
// written anew is loaded again.
TEST(EngineDictionaries, ObjectsShareOneDictionaryPerUnchangedFile) {
  SimWorld world;
  const testing::TempFolder one, two;
  one.Write("zk.txt", "甲\t1\n");
  two.Write("zk.txt", "乙\t1\n");
  EnginePlugin a(world.desktop), b(world.desktop), other(world.desktop);
  for (EnginePlugin* engine : {&a, &b}) {
    engine->SetPath(one.path());
    ASSERT_EQ(engine->SetDict(0, "zk.txt"), 1);
  }
  other.SetPath(two.path());
  ASSERT_EQ(other.SetDict(0, "zk.txt"), 1);
  EXPECT_EQ(a.LoadedDictionary(0), b.LoadedDictionary(0));
  EXPECT_NE(other.LoadedDictionary(0), a.LoadedDictionary(0));
  EXPECT_EQ(other.LoadedDictionary(0)->Find("乙").size(), 1u);

  one.Write("zk.txt", "甲\t1\n丙\t1\n");
  ASSERT_EQ(b.SetDict(0, "zk.txt"), 1);
  EXPECT_NE(b.LoadedDictionary(0), a.LoadedDictionary(0));
  EXPECT_EQ(b.LoadedDictionary(0)->Find("丙").size(), 1u);
  EXPECT_TRUE(a.LoadedDictionary(0)->Find("丙").empty());  // what it loaded, until set again
}

TEST_F(EngineOverSim, NoSpriteOfTheLoginSceneMatchesAnothersTemplate) {
  // At the loosest settings the scripts use, each template finds its own sprite where it is
  // drawn, and nothing where it is not (searched around the sprites: the plain search is slow).
  const std::pair<const char*, const char*> sprites[] = {
      {"account_box", "账号输入框.bmp"}, {"password_box", "密码输入框.bmp"},
      {"login_button", "登录按钮.bmp"},  {"keypad", kKeypad},
      {"login_confirm", "登录确定.bmp"}, {"character", "角色位置.bmp"},
      {"enter_game", "进入游戏.bmp"},    {"bag_bar", "包裹栏.bmp"}};
  const platform::WindowHandle screens[] = {
      world.desktop.MainWindow(world.desktop.StartGameClient("login-keypad")),
      world.desktop.MainWindow(world.desktop.StartGameClient("login-confirm")),
      world.desktop.MainWindow(world.desktop.StartGameClient("login-enter-game")),
      world.desktop.MainWindow(world.desktop.StartGameClient("login-in-game")),
  };
  for (platform::WindowHandle screen : screens) {
    auto probe = world.Engine(screen);
    for (const auto& [id, picture] : sprites) {
      const vision::Rect at = world.desktop.SpriteRect(screen, id);
      const std::string expected =
          at.empty() ? std::string(kNotFound) : "0|" + std::to_string(at.x1) + "|" + std::to_string(at.y1);
      EXPECT_EQ(probe->FindPicE(200, 250, 900, 799, picture, "505050", 0.8, 0), expected)
          << picture << " in " << *world.desktop.SceneState(screen);
    }
  }
}

TEST_F(EngineOverSim, AWorkerAndItsSupportThreadShareOneInstance) {
  std::atomic<bool> stop{false};
  std::thread support([&] {
    world.clock.DriveFromThisThread();  // its holds move time too, as the worker's do
    while (!stop) engine->KeyPress(27);
  });
  for (int i = 0; i < 20; ++i) {
    SimWorld::ClickAt(*engine, 882, 304);
    EXPECT_EQ(engine->FindPicE(590, 550, 700, 600, kKeypad, "000000", 0.9, 0), "0|600|560");
  }
  stop = true;
  support.join();
}

}  // namespace
}  // namespace orvo::plugin
