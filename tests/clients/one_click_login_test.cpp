// The one-click login's phases on a scripted desktop: how many launchers it starts and for which
// slots, which windows it binds, when a stop ends it, and the client housekeeping buttons.

#include "clients/one_click_login.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "clients/housekeeping.h"
#include "clients/login.h"
#include "support/script_test.h"
#include "support/temp_folder.h"
#include "text/text.h"

namespace orvo::clients {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Processes and windows as the one-click login sees them; records what it does to them.
class ScriptedDesktop : public platform::EmptyDesktop {
 public:
  // A running client: process `pid` with a window of handle `window`.
  void AddClient(platform::ProcessId pid, platform::WindowHandle window) {
    std::lock_guard lock(mutex_);
    processes_.push_back({pid, "ZhengTu.dat"});  // the image name is compared ignoring case
    windows_.push_back({window, pid, 1, "征途", "ZTWindow", window});
  }
  void AddProcess(platform::ProcessId pid, std::string name) {
    std::lock_guard lock(mutex_);
    processes_.push_back({pid, std::move(name)});
  }

  std::optional<std::vector<platform::ProcessEntry>> Processes() override {
    std::lock_guard lock(mutex_);
    return processes_;
  }
  std::vector<platform::WindowInfo> TopLevelWindows() override {
    std::lock_guard lock(mutex_);
    return windows_;
  }
  std::optional<platform::ProcessId> StartProgram(const std::string& path,
                                                  const std::string& working_dir,
                                                  bool shown) override {
    std::lock_guard lock(mutex_);
    started_.push_back(path + " in " + working_dir + (shown ? " shown" : " hidden"));
    return std::nullopt;
  }
  bool TerminateProcess(platform::ProcessId pid, std::uint32_t) override {
    std::lock_guard lock(mutex_);
    terminated_.push_back(pid);
    return true;
  }
  bool SetWindowTitle(platform::WindowHandle window, const std::string& title) override {
    std::lock_guard lock(mutex_);
    titles_[window] = title;
    return true;
  }

  std::vector<std::string> started() const {
    std::lock_guard lock(mutex_);
    return started_;
  }
  std::vector<platform::ProcessId> terminated() const {
    std::lock_guard lock(mutex_);
    return terminated_;
  }
  std::map<platform::WindowHandle, std::string> titles() const {
    std::lock_guard lock(mutex_);
    return titles_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<platform::ProcessEntry> processes_;
  std::vector<platform::WindowInfo> windows_;
  std::vector<std::string> started_;
  std::vector<platform::ProcessId> terminated_;
  std::map<platform::WindowHandle, std::string> titles_;
};

class OneClickLoginTest : public testing::ScriptTest {
 protected:
  OneClickLoginTest() { app::InstallContext(&scripted_context); }

  void WriteAccounts(int count) {
    std::string file;
    for (int i = 1; i <= count; ++i) file += "user" + std::to_string(i) + "=pw\r\n";
    folder.Write("accounts.txt", text::ToAnsi(file));
    form.SetText("编辑框1", folder.File("accounts.txt"));
  }
  // Every bind call, as "window" numbers, in order.
  std::vector<std::string> Binds() const {
    std::vector<std::string> binds;
    for (const testing::TraceEvent& e : trace.Of(testing::Op::Setup))
      if (e.text.rfind("BindWindowEx", 0) == 0) binds.push_back(std::to_string(e.slot));
    return binds;
  }

  testing::TempFolder folder;
  ScriptedDesktop scripted;
  app::Context scripted_context{form, tables, host, scripted};
};

TEST_F(OneClickLoginTest, ThreeRunningClientsAreBoundAndGetLoginWorkers) {
  WriteAccounts(3);
  for (int i = 1; i <= 3; ++i) scripted.AddClient(100 + i, 500 + i);
  scripted.AddProcess(99, "explorer.exe");
  for (int x : {200, 100, 300}) SceneOf(0).Add("工具栏征途.bmp", x, 1050);

  OneClickLogin();

  EXPECT_THAT(scripted.started(), IsEmpty());
  EXPECT_THAT(tables.SlotWindows.Snapshot(), ElementsAre(501u, 502u, 503u));
  EXPECT_THAT(tables.ClientProcesses.Snapshot(), ElementsAre(101u, 102u, 103u));
  EXPECT_THAT(Binds(), ElementsAre("1", "2", "3"));
  // The taskbar buttons are clicked from left to right, then the mouse is parked.
  EXPECT_THAT(trace.Clicks(0), ElementsAre(testing::Point{100, 1050}, testing::Point{200, 1050},
                                           testing::Point{300, 1050}));
  EXPECT_EQ(trace.Moves(0).back(), (testing::Point{1643, 323}));
  EXPECT_EQ(tables.WorkerThreads.Count(), 3u);
  // Only the last row's slot was marked; the bind results are in every row.
  EXPECT_EQ(Mirror(3), "开始运行");
  EXPECT_EQ(Mirror(1), "");
  EXPECT_THAT(trace.Statuses(), ::testing::Contains("成功"));
}

TEST_F(OneClickLoginTest, MissingClientsAreLaunchedForTheFirstSlots) {
  WriteAccounts(3);
  scripted.AddClient(101, 501);
  form.SetText("编辑框2", R"(C:\Program Files\game\launcher.exe)");
  // Each launcher shows its button, then its password page after the click.
  testing::Scene& screen = SceneOf(0);
  screen.Add("陆.bmp", 1300, 700);
  screen.Add("密码陆.bmp", 1130, 440).Hidden();
  screen.OnClickIn({1470, 700, 1490, 730}).Show("密码陆.bmp");

  OneClickLogin();

  EXPECT_THAT(scripted.started(),
              ElementsAre(R"(C:\Program Files\game\launcher.exe in C:\Program Files\game\ shown)",
                          R"(C:\Program Files\game\launcher.exe in C:\Program Files\game\ shown)"));
  EXPECT_THAT(trace.Statuses(1), ::testing::Contains("成功"));
  EXPECT_THAT(trace.Statuses(1), ::testing::Contains("账密界面"));
  EXPECT_THAT(trace.Statuses(2), ::testing::Contains("账密界面"));
  EXPECT_THAT(trace.Statuses(3), ::testing::Not(::testing::Contains("账密界面")));
}

TEST_F(OneClickLoginTest, AStopDuringTheLaunchPhaseEndsItBeforeTheNextSlot) {
  WriteAccounts(3);
  form.SetText("编辑框2", R"(C:\game\launcher.exe)");
  // No launcher ever shows: LaunchClient(1) loops until the stop.
  SceneOf(0).At(Now() + 30'000).Do([this] {
    for (int slot = 1; slot <= 3; ++slot) StopSlot(slot);
  });

  OneClickLogin();

  EXPECT_EQ(scripted.started().size(), 1u);
  EXPECT_EQ(tables.WorkerThreads.Count(), 0u);
  EXPECT_THAT(Binds(), IsEmpty());
}

TEST_F(OneClickLoginTest, AnEarlierStopEndsTheBindingAfterSlotOne) {
  WriteAccounts(3);
  for (int i = 1; i <= 3; ++i) scripted.AddClient(100 + i, 500 + i);
  for (int slot = 1; slot <= 3; ++slot) tables.SlotStatus.Set(slot - 1, "停止");

  OneClickLogin();

  EXPECT_THAT(Binds(), ElementsAre("1"));
  EXPECT_EQ(tables.WorkerThreads.Count(), 0u);
  EXPECT_EQ(Mirror(3), "开始运行") << "the last row's mark lifts its stop";
}

TEST_F(OneClickLoginTest, ExtraClientsAreCollectedButNeverBound) {
  WriteAccounts(2);
  for (int i = 1; i <= 4; ++i) scripted.AddClient(100 + i, 500 + i);

  OneClickLogin();

  EXPECT_EQ(tables.SlotWindows.Count(), 4u);
  EXPECT_THAT(Binds(), ElementsAre("1", "2"));
  EXPECT_EQ(tables.WorkerThreads.Count(), 2u);
}

TEST_F(OneClickLoginTest, CloseAllClientsEndsOnlyTheTickedSlotsClients) {
  AddRows(3);
  tables.ClientProcesses.Replace({101, 102, 103});
  BindWindows(3);
  TickOnly({1, 3});

  CloseAllClients();

  EXPECT_THAT(scripted.terminated(), ElementsAre(101u, 103u));
  EXPECT_EQ(Cell(1), "开始运行");
  EXPECT_EQ(Cell(2), "未绑定");
  EXPECT_EQ(Cell(3), "开始运行");
}

TEST_F(OneClickLoginTest, HousekeepingDoesNothingBeforeTheFirstLogin) {
  AddRows(3);
  tables.ClientProcesses.Replace({101, 102, 103});
  CloseAllClients();
  NumberWindowTitles();
  EXPECT_THAT(scripted.terminated(), IsEmpty());
  EXPECT_THAT(scripted.titles(), IsEmpty());
}

TEST_F(OneClickLoginTest, NumberWindowTitlesWritesEverySlotNumber) {
  AddRows(2);
  BindWindows(12);
  NumberWindowTitles();
  const auto titles = scripted.titles();
  ASSERT_EQ(titles.size(), 12u);
  EXPECT_EQ(titles.at(1012), "12");
  EXPECT_EQ(titles.at(1001), "1");
}

}  // namespace
}  // namespace orvo::clients
