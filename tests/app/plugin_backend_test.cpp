#include <gtest/gtest.h>

#include <algorithm>

#include "plugin/backend_registry.h"
#include "plugin/recording_plugin.h"

namespace orvo::plugin {
namespace {

TEST(PluginBackends, TheTestBackendAnswersLikeAnInstalledComponentThatSeesNothing) {
  auto factory = MakePluginFactory("test");
  ASSERT_NE(factory, nullptr);
  PluginObject object(*factory, 3);
  object.CreatePluginInstance();
  EXPECT_EQ(object.Ver(), "7.2450");
  EXPECT_EQ(object.FindPicE(0, 0, 10, 10, "a.bmp|b.bmp", "000000", 0.9, 0), "-1|-1|-1");
  EXPECT_EQ(object.FindStrE(0, 0, 10, 10, "字", "ffc800-303030", 0.9), "-1|-1|-1");
  EXPECT_EQ(object.BindWindowEx(7, "gdi2", "m", "windows", "p", 0), 1);
}

TEST(PluginBackends, TheTestBackendRecordsEveryCallInOrder) {
  RecordingPluginFactory factory;
  PluginObject object(factory, 5);
  object.CreatePluginInstance();
  object.BindWindowEx(9, "gdi2", "windows", "windows", "", 0);  // a slot's object acts bound
  object.MoveTo(10, 20);
  object.LeftClick();
  object.SendString(9, "a=1");
  object.FindPicE(1, 2, 3, 4, "x.bmp", "050505", 0.8, 3);
  object.Release();
  EXPECT_EQ(factory.log()->CallsOfSlot(5),
            (std::vector<std::string>{"Ver()", "BindWindowEx(9,gdi2,windows,windows,,0)",
                                      "MoveTo(10,20)", "LeftClick()", "SendString(9,a=1)",
                                      "FindPicE(1,2,3,4,x.bmp,050505,0.8,3)", "Released"}));
}

TEST(PluginBackends, UnknownNamesGiveNoFactoryAndNewBackendsCanBeAdded) {
  EXPECT_EQ(MakePluginFactory("no-such-backend"), nullptr);
  int made = 0;
  RegisterPluginBackend("counting", [&made](const BackendSettings& settings) {
    ++made;
    EXPECT_EQ(settings.run_directory, "/opt/orvo");
    return std::make_unique<RecordingPluginFactory>();
  });
  EXPECT_NE(MakePluginFactory("counting", {nullptr, "/opt/orvo"}), nullptr);
  EXPECT_EQ(made, 1);
  const auto names = PluginBackendNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "test"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "counting"), names.end());
}

}  // namespace
}  // namespace orvo::plugin
