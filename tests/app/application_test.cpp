#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "app/app_handlers.h"
#include "runtime/thread.h"
#include "support/test_app.h"

namespace orvo::app {
namespace {

using plugin::RecordedCall;

std::vector<int> ReleasedInstances(const std::vector<RecordedCall>& calls) {
  std::vector<int> released;
  for (const RecordedCall& c : calls)
    if (c.call == "Released") released.push_back(c.instance);
  return released;
}

TEST(ApplicationStartUp, MakesEveryPluginObjectAndChecksTheVersion) {
  testing::TestApp t;
  // 200 slot objects, then UiPlugin, then SetupPlugin; each asked its version once, and the
  // set-up object once more by CheckPluginVersion.
  EXPECT_EQ(t.factory.created(), 202);
  const auto calls = t.factory.log()->Calls();
  ASSERT_EQ(calls.size(), 203u);
  for (int i = 0; i < 202; ++i) {
    EXPECT_EQ(calls[i].instance, i + 1);
    EXPECT_EQ(calls[i].call, "Ver()");
  }
  EXPECT_EQ(calls[0].slot, 1);
  EXPECT_EQ(calls[199].slot, 200);
  EXPECT_EQ(calls[202].instance, 202);
  EXPECT_EQ(&Ctx().form, &t.app.form());
  EXPECT_EQ(&Ctx().tables, &t.app.tables());
}

TEST(ApplicationStartUp, AnotherVersionAsksForTheInstallation) {
  testing::FakeHost host;
  platform::EmptyDesktop desktop;
  plugin::RecordingPluginFactory factory;
  factory.set_version("7.0000");
  Application app(host, desktop, factory);
  const auto calls = factory.log()->Calls();
  const auto installs = std::count_if(calls.begin(), calls.end(),
                                      [](const RecordedCall& c) { return c.call == "InstallComponent"; });
  // Every object's own check, then CheckPluginVersion making SetupPlugin's instance again.
  EXPECT_EQ(installs, 203);
}

TEST(ApplicationWindow, CreationGivesUiPluginItsPathAndDictionary) {
  testing::TestApp t;
  t.host.SetRunDirectory("/opt/orvo");
  t.factory.log()->Clear();
  t.app.WindowCreated();
  const auto calls = t.factory.log()->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].instance, 201);  // UiPlugin
  EXPECT_EQ(calls[0].call, "SetPath(/opt/orvo)");
  EXPECT_EQ(calls[1].call, "SetDict(0,zk.txt)");
}

TEST(ApplicationWindow, ClosingStopsEverySlotAsTheStopButtonDoes) {
  testing::TestApp t;
  for (int row = 0; row < 3; ++row) t.form().AppendRow({std::to_string(row + 1), "a", "", "", ""}, row != 1);
  t.form().SetStatus(0, "账密界面");
  t.app.WindowClosing();
  // Before any login the stop marks every row, ticked or not: a login's loops see it at once.
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(t.form().Status(row), "停止") << row;
    EXPECT_TRUE(t.tables().SlotStatus.IsStopped(row)) << row;
  }
  // The stop thread ends by itself; later tests expect no thread.
  while (runtime::RunningThreads() > 0) std::this_thread::yield();
}

TEST(ApplicationExit, ReleasesTheTablesInTheirOrder) {
  auto t = std::make_unique<testing::TestApp>();
  auto log = t->factory.log();
  t->tables().SlotStatus.Set(0, "停止");
  EXPECT_TRUE(t->app.Exit());
  std::vector<int> expected;
  for (int i = 1; i <= 202; ++i) expected.push_back(i);  // SlotPlugins 1..200, UiPlugin, SetupPlugin
  EXPECT_EQ(ReleasedInstances(log->Calls()), expected);
  EXPECT_FALSE(t->app.Exit());  // once only
}

TEST(ApplicationExit, LeavesTheTablesToRunningWorkers) {
  auto t = std::make_unique<testing::TestApp>();
  auto log = t->factory.log();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto worker = runtime::StartThread([released](int) { released.wait(); }, 1);
  EXPECT_FALSE(t->app.Exit());
  // The worker can still use its plugin object: nothing was freed under it.
  EXPECT_TRUE(ReleasedInstances(log->Calls()).empty());
  EXPECT_EQ(Ctx().tables.Plugin(1).Ver(), "7.2450");
  release.set_value();
  worker->WaitUntilFinished();
  // The count drops just after the handle reports the end; later tests expect no worker.
  while (runtime::RunningThreads() > 0) std::this_thread::yield();
}

TEST(ApplicationHandlers, TheButtonsWithoutActionAreServedAndDoNothing) {
  testing::TestApp t;
  t.form().AppendRow({"1", "a", "******", "主线", "未绑定"}, true);
  for (const char* button : {"全部继续", "全部暂停"}) {
    EXPECT_TRUE(t.app.Click(button)) << button;
  }
  EXPECT_EQ(t.form().Rows()[0].cells[4], "未绑定");
  EXPECT_FALSE(t.app.Click("按钮9"));  // a control nothing serves
}

TEST(ApplicationHandlers, AccountFileButtonCopiesTheChosenFile) {
  testing::TestApp t;
  t.host.SetRunDirectory("/opt/orvo");
  t.host.QueueDialogAnswer("/home/op/号.txt");
  t.app.Click("按钮1");
  EXPECT_EQ(t.form().Text("编辑框1"), "/home/op/号.txt");
  ASSERT_EQ(t.host.dialogs().size(), 1u);
  EXPECT_EQ(t.host.dialogs()[0].initial_folder, "/opt/orvo");
  EXPECT_EQ(t.host.dialogs()[0].filter, "文件夹|*.txt|程序|*.exe");
}

TEST(ApplicationHandlers, LauncherButtonCopiesTheChosenProgram) {
  testing::TestApp t;
  t.host.QueueDialogAnswer("C:\\game\\launcher.exe");
  t.app.Click("按钮3");
  EXPECT_EQ(t.form().Text("编辑框2"), "C:\\game\\launcher.exe");
  EXPECT_EQ(t.host.dialogs().at(0).filter, "程序|*.exe");
}

TEST(ApplicationHandlers, ACancelledDialogKeepsThePath) {
  testing::TestApp t;
  t.form().SetText("编辑框1", "old.txt");
  t.form().SetText("编辑框2", "old.exe");
  t.host.QueueDialogAnswer(std::nullopt);
  t.host.QueueDialogAnswer(std::nullopt);
  t.app.Click("按钮1");
  t.app.Click("按钮3");
  EXPECT_EQ(t.form().Text("编辑框1"), "old.txt");
  EXPECT_EQ(t.form().Text("编辑框2"), "old.exe");
}

}  // namespace
}  // namespace orvo::app
