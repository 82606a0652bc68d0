// Three simulated clients logged in by hand, call by call, through the engine: what the login
// routine will do, with the scene answering as the game does on its main path.

#include <gtest/gtest.h>

#include "plugin/engine_plugin.h"
#include "plugin/plugin_object.h"
#include "support/sim_world.h"

namespace orvo::plugin {
namespace {

using testing::SimWorld;

bool Found(const std::string& result) { return ParseFindResult(result).found(); }

struct Account {
  std::string name, password;
};

// The window of a process as the one-click login takes it: the root owner of the first
// top-level window of the process, in enumeration order.
WindowHandle WindowOfProcess(platform::Desktop& desktop, platform::ProcessId pid) {
  for (const auto& info : desktop.TopLevelWindows())
    if (info.pid == pid) return info.root_owner;
  return 0;
}

void LogIn(EnginePlugin& p, WindowHandle window, const Account& account) {
  const auto bag_bar = [&] { return p.FindPicE(410, 697, 862, 796, "包裹栏.bmp", "000000", 0.9, 0); };
  const auto enter_or_bag = [&] {
    return p.FindPicE(410, 697, 862, 796, "进入游戏.bmp|包裹栏.bmp", "000000", 0.9, 0);
  };
  const auto keypad = [&] { return p.FindPicE(74, 204, 941, 690, "小键盘回车.bmp", "000000", 0.9, 0); };
  const auto confirm = [&] { return p.FindPicE(394, 301, 624, 462, "登录确定.bmp", "000000", 0.9, 0); };

  ASSERT_FALSE(Found(bag_bar()));
  SimWorld::ClickAt(p, 861, 278);
  ASSERT_FALSE(Found(keypad())) << "the account field is typed into without the keypad";
  for (int i = 0; i < 25; ++i) {
    p.KeyPress(8);
    p.KeyPress(46);
  }
  p.SendString(window, account.name);

  SimWorld::ClickAt(p, 882, 304);
  ASSERT_TRUE(Found(keypad())) << "the password field shows the keypad";
  for (int i = 0; i < 20; ++i) p.KeyPress(8);
  p.SendString(window, account.password);
  SimWorld::ClickAt(p, 772, 375);
  p.KeyPress(13);

  ASSERT_TRUE(Found(confirm()));
  SimWorld::ClickAt(p, 514, 399);
  ASSERT_FALSE(Found(confirm()));
  ASSERT_EQ(ParseFindResult(enter_or_bag()).index, 0) << "the enter-game screen";
  p.MoveTo(262, 363);
  p.LeftDoubleClick();
  ASSERT_EQ(ParseFindResult(enter_or_bag()).index, 1) << "in the game: the bag bar";

  for (int i = 0; i < 6; ++i) p.KeyPress(27);
  ASSERT_FALSE(Found(p.FindStrE(547, 260, 733, 360, "角色选择", "ffc800-303030", 0.9)))
      << "an even number of Esc presses leaves the game menu closed";
  ASSERT_TRUE(Found(bag_bar()));
}

TEST(ManualLogin, ThreeClientsLoggedInByHandEachGetTheirOwnAccount) {
  SimWorld world;
  for (int i = 0; i < 3; ++i) world.desktop.StartGameClient();
  const Account accounts[] = {{"alpha01", "pw-1"}, {"beta02", "密码2"}, {"gamma03", "pw3"}};

  std::vector<platform::ProcessId> clients;
  const auto processes = world.desktop.Processes();
    for (const auto& p : *processes)
    if (p.exe_name == "zhengtu.dat") clients.push_back(p.pid);
  ASSERT_EQ(clients.size(), 3u);

  std::vector<WindowHandle> windows;
  for (std::size_t k = 0; k < clients.size(); ++k) {
    windows.push_back(WindowOfProcess(world.desktop, clients[k]));
    auto engine = world.Engine();
    ASSERT_EQ(SimWorld::Bind(*engine, windows[k]), 1);
    LogIn(*engine, windows[k], accounts[k]);
  }
  for (std::size_t k = 0; k < windows.size(); ++k) {
    EXPECT_EQ(world.desktop.SceneField(windows[k], "account"), accounts[k].name);
    EXPECT_EQ(world.desktop.SceneField(windows[k], "password"), accounts[k].password);
    EXPECT_EQ(world.desktop.SceneState(windows[k]), "in_game");
  }
}

}  // namespace
}  // namespace orvo::plugin
