// ComPlugin against the stand-in component registered as dm.dmsoft: every operation crosses
// with its arguments and texts intact, names are looked up once, calls from many threads are
// serialised on the object's own thread, and 202 instances live side by side.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "plugin/plugin_object.h"
#include "plugin/win32/com_plugin.h"
#include "plugin/win32/com_plugin_factory.h"
#include "win32_test_support.h"

namespace orvo::win32_tests {
namespace {

using plugin::win32::ComPlugin;
using plugin::win32::Variant;

class ComPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UnregisterComponent();
    ASSERT_TRUE(RegisterComponent(StandInPath()));
  }
  void TearDown() override { UnregisterComponent(); }

  static std::string Text(ComPlugin& plugin, const wchar_t* method, std::vector<Variant> args = {}) {
    auto result = plugin.Call(method, std::move(args));
    return result ? result->Text() : "<failed>";
  }
  static int Int(ComPlugin& plugin, const wchar_t* method, std::vector<Variant> args = {}) {
    auto result = plugin.Call(method, std::move(args));
    return result ? result->Int() : -999;
  }
  static std::vector<Variant> Args(const std::string& text) {
    std::vector<Variant> list;
    list.emplace_back(text);
    return list;
  }
};

TEST_F(ComPluginTest, PassesEveryOperationWithItsArguments) {
  auto plugin = ComPlugin::Create();
  ASSERT_TRUE(plugin);
  struct Case {
    std::function<std::string(ComPlugin&)> call;
    std::string result;
    std::string recorded;
  };
  const Case cases[] = {
      {[](ComPlugin& p) { return p.FindPicE(1, 2, 300, 400, "a.bmp|图\\b.bmp", "050505", 0.9, 3); },
       "0|1|2", "FindPicE(1,2,300,400,a.bmp|图\\b.bmp,050505,0.9,3)"},
      {[](ComPlugin& p) { return p.FindStrE(5, 6, 7, 8, "角色选择", "ffc800-303030", 0.9); },
       "0|7|8", "FindStrE(5,6,7,8,角色选择,ffc800-303030,0.9)"},
      {[](ComPlugin& p) { return std::to_string(p.MoveTo(1482, 716)); }, "1", "MoveTo(1482,716)"},
      {[](ComPlugin& p) { return std::to_string(p.LeftClick()); }, "1", "LeftClick()"},
      {[](ComPlugin& p) { return std::to_string(p.RightClick()); }, "1", "RightClick()"},
      {[](ComPlugin& p) { return std::to_string(p.LeftDoubleClick()); }, "1", "LeftDoubleClick()"},
      {[](ComPlugin& p) { return std::to_string(p.WheelDown()); }, "1", "WheelDown()"},
      {[](ComPlugin& p) { return std::to_string(p.KeyPress(13)); }, "1", "KeyPress(13)"},
      {[](ComPlugin& p) { return std::to_string(p.KeyDown(112)); }, "1", "KeyDown(112)"},
      {[](ComPlugin& p) { return std::to_string(p.KeyUp(27)); }, "1", "KeyUp(27)"},
      {[](ComPlugin& p) { return std::to_string(p.SendString(65538, "账号=密码")); }, "1",
       "SendString(65538,账号=密码)"},
      {[](ComPlugin& p) { return std::to_string(p.SetPath("C:\\游戏 目录")); }, "1",
       "SetPath(C:\\游戏 目录)"},
      {[](ComPlugin& p) { return std::to_string(p.SetDict(0, "zk.txt")); }, "1", "SetDict(0,zk.txt)"},
      {[](ComPlugin& p) {
         return std::to_string(p.BindWindowEx(4242, "gdi2", "dx.mouse.api|dx.mouse.cursor",
                                              "windows", "dx.public.active.api", 0));
       },
       "1", "BindWindowEx(4242,gdi2,dx.mouse.api|dx.mouse.cursor,windows,dx.public.active.api,0)"},
      {[](ComPlugin& p) { return p.Ver(); }, "7.2450", "Ver()"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(*plugin), c.result) << c.recorded;
    EXPECT_EQ(Text(*plugin, L"LastCall"), c.recorded);
  }
  EXPECT_EQ(plugin->FindPicE(0, 0, 10, 10, "", "000000", 0.9, 0), plugin::kNotFound);
  EXPECT_EQ(plugin->BindWindowEx(0, "gdi2", "", "windows", "", 0), 0);
}

TEST_F(ComPluginTest, LooksUpEachNameOnce) {
  auto plugin = ComPlugin::Create();
  ASSERT_TRUE(plugin);
  for (int i = 0; i < 5; ++i) plugin->Ver();
  plugin->MoveTo(1, 1);
  EXPECT_EQ(Int(*plugin, L"Lookups", Args("Ver")), 1);
  EXPECT_EQ(Int(*plugin, L"Lookups", Args("MoveTo")), 1);
  EXPECT_EQ(Int(*plugin, L"Lookups", Args("LeftClick")), 0);
}

TEST_F(ComPluginTest, AnUnknownMethodFailsWithoutHarm) {
  auto plugin = ComPlugin::Create();
  ASSERT_TRUE(plugin);
  EXPECT_FALSE(plugin->Call(L"NoSuchMethod", {}));
  EXPECT_EQ(plugin->Ver(), "7.2450");
}

TEST_F(ComPluginTest, SerialisesCallsFromManyThreadsOnTheObjectsOwnThread) {
  auto plugin = ComPlugin::Create();
  ASSERT_TRUE(plugin);
  const int violations_before = Int(*plugin, L"Violations");
  std::vector<std::thread> workers;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 8; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        if (plugin->MoveTo(t, i) != 1 || plugin->Ver() != "7.2450") ++wrong;
      }
    });
  }
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(Int(*plugin, L"Violations"), violations_before);
}

TEST_F(ComPluginTest, MakesTwoHundredAndTwoInstancesLikeStartUp) {
  std::vector<std::unique_ptr<ComPlugin>> plugins;
  for (int i = 0; i < 202; ++i) {
    plugins.push_back(ComPlugin::Create());
    ASSERT_TRUE(plugins.back()) << "instance " << i;
  }
  EXPECT_EQ(Int(*plugins.front(), L"Instances"), 202);
  // Every instance answers from its own thread, all at once.
  std::vector<std::thread> callers;
  std::atomic<int> answered{0};
  for (auto& plugin : plugins) {
    callers.emplace_back([&] {
      if (plugin->Ver() == "7.2450") ++answered;
    });
  }
  for (auto& caller : callers) caller.join();
  EXPECT_EQ(answered, 202);
  plugins.resize(1);
  EXPECT_EQ(Int(*plugins.front(), L"Instances"), 1);
}

TEST_F(ComPluginTest, NothingIsMadeWhenTheComponentIsNotRegistered) {
  UnregisterComponent();
  EXPECT_EQ(ComPlugin::Create(), nullptr);
  plugin::win32::ComPluginFactory factory({});
  EXPECT_EQ(factory.Create(1), nullptr);
}

TEST_F(ComPluginTest, APluginObjectOverTheFactoryPassesTheVersionCheck) {
  plugin::win32::InstallerSettings installer;
  installer.show_message = [](const std::string&, const std::string&, int) {
    ADD_FAILURE() << "no installation expected";
  };
  plugin::win32::ComPluginFactory factory(installer);
  plugin::PluginObject object(factory, 1);
  object.CreatePluginInstance();
  EXPECT_TRUE(object.has_instance());
  // A slot's object passes searches on only while bound.
  ASSERT_EQ(object.BindWindowEx(1001, "normal", "normal", "normal", "", 0), 1);
  EXPECT_EQ(object.FindPicE(3, 4, 5, 6, "x.bmp", "000000", 0.9, 0), "0|3|4");
}

}  // namespace
}  // namespace orvo::win32_tests
