// The one-click login's phases on a scripted desktop: how many launchers it starts and for which
// slots, which windows it binds, when a stop ends it, and the client housekeeping buttons.

#include "clients/one_click_login.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "clients/housekeeping.h"
#include "clients/login.h"
#include "runtime/marks.h"
#include "runtime/run_control.h"
#include "runtime/screen_actions.h"
#include "runtime/stop_protocol.h"
#include "runtime/thread.h"
#include "runtime/wait.h"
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

  // The process `pid` is now one of another program (the system gave its ID again).
  void GiveIdTo(platform::ProcessId pid, std::string name) {
    std::lock_guard lock(mutex_);
    for (platform::ProcessEntry& p : processes_)
      if (p.pid == pid) p.exe_name = std::move(name);
  }
  // No snapshot of the processes can be taken from now on.
  void FailProcessLists() {
    std::lock_guard lock(mutex_);
    lists_fail_ = true;
  }

  std::optional<std::vector<platform::ProcessEntry>> Processes() override {
    std::lock_guard lock(mutex_);
    if (lists_fail_) return std::nullopt;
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
  bool lists_fail_ = false;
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
  // Each launcher shows its button, then its password page after the click.
  void ShowLaunchers() {
    testing::Scene& screen = SceneOf(0);
    screen.Add("陆.bmp", 1300, 700);
    screen.Add("密码陆.bmp", 1130, 440).Hidden();
    screen.OnClickIn({1470, 700, 1490, 730}).Show("密码陆.bmp");
  }
  // Every bind call, as "window" numbers, in order.
  std::vector<std::string> Binds() const {
    std::vector<std::string> binds;
    for (const testing::TraceEvent& e : trace.Of(testing::Op::Setup))
      if (e.text.rfind("BindWindowEx", 0) == 0) binds.push_back(std::to_string(e.slot));
    return binds;
  }

  // Runs `action` (on the UI thread, inside the handler's wait) `ms` after the slot's status cell
  // first reads `text`.
  void DoAfter(int slot, std::string text, std::int64_t ms, std::function<void()> action) {
    trigger_ = {slot - 1, std::move(text), ms, std::move(action)};
    form.AddObserver(&trigger_observer_);
  }
  // Presses 全部停止 so; `then` runs once the stop thread is done.
  void PressStopAfter(int slot, std::string text, std::int64_t ms,
                      std::function<void()> then = nullptr) {
    DoAfter(slot, std::move(text), ms, [this, then = std::move(then)] {
      stop_pressed_ = true;
      // The stop thread has done its work before the handler goes on, as it has in real time
      // while the handler waits.
      runtime::StopAll(scripted_context)->WaitUntilFinished();
      if (then) then();
    });
  }

  // Whether a worker ends within ten real seconds (it needs no game time to end).
  static bool FinishesInRealTime(const runtime::ThreadHandle& worker) {
    for (int i = 0; i < 10000 && !worker.finished(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return worker.finished();
  }

  struct Trigger {
    int row = -1;
    std::string text;
    std::int64_t delay_ms = 0;
    std::function<void()> action;
  };
  class TriggerObserver : public ui::FormObserver {
   public:
    explicit TriggerObserver(OneClickLoginTest& test) : test_(test) {}
    void Arm() { armed_ = true; }
    void OnCellChanged(int row, int column, const std::string& text) override {
      const Trigger& trigger = test_.trigger_;
      if (column == ui::kStatusColumn && row == trigger.row && text == trigger.text &&
          armed_.exchange(false)) {
        test_.SceneOf(0).At(test_.Now() + trigger.delay_ms).Do(trigger.action);
      }
    }

   private:
    OneClickLoginTest& test_;
    std::atomic<bool> armed_{true};
  };

  ~OneClickLoginTest() override { form.RemoveObserver(&trigger_observer_); }

  Trigger trigger_;
  TriggerObserver trigger_observer_{*this};
  bool stop_pressed_ = false;
  testing::TempFolder folder;
  ScriptedDesktop scripted;
  app::Context scripted_context{form, tables, host, scripted};
};

TEST_F(OneClickLoginTest, ThreeRunningClientsAreBoundAndGetLoginWorkers) {
  WriteAccounts(3);
  for (int i = 1; i <= 3; ++i) scripted.AddClient(100 + i, 500 + i);
  scripted.AddProcess(99, "explorer.exe");
  for (int x : {200, 100, 300}) SceneOf(0).Add("工具栏征途.bmp", x, 1050);

  OneClickLogin(scripted_context);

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
  for (int slot = 1; slot <= 3; ++slot)
    EXPECT_THAT(trace.Statuses(slot), ::testing::Contains("成功")) << "slot " << slot;
}

TEST_F(OneClickLoginTest, MissingClientsAreLaunchedForTheFirstSlots) {
  WriteAccounts(3);
  scripted.AddClient(101, 501);
  form.SetText("编辑框2", R"(C:\Program Files\game\launcher.exe)");
  ShowLaunchers();

  OneClickLogin(scripted_context);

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

  OneClickLogin(scripted_context);

  EXPECT_EQ(scripted.started().size(), 1u);
  EXPECT_EQ(tables.WorkerThreads.Count(), 0u);
  EXPECT_THAT(Binds(), IsEmpty());
}

// The stop's marks may not last: a worker of an earlier press writes its closing text as it
// leaves, and the stop thread copies that cell into the mirror. The handler ends all the same.
TEST_F(OneClickLoginTest, AStopEndsTheLaunchPhaseThoughAWorkerLiftsItsMark) {
  WriteAccounts(3);
  scripted.AddClient(101, 501);  // two launchers to start, the second never
  form.SetText("编辑框2", R"(C:\game\launcher.exe)");
  const std::int64_t stop_at = Now() + 30'000;
  SceneOf(0).At(stop_at).Do([this] {
    runtime::StopAll(scripted_context)->WaitUntilFinished();
    runtime::WriteStatusAndMirror(scripted_context, 1, "已经打完");
  });
  // Only a second stop would end a handler that missed the first.
  SceneOf(0).At(stop_at + 60'000).Do([this] { runtime::StopAll(scripted_context); });

  OneClickLogin(scripted_context);

  EXPECT_LT(Now(), stop_at + 60'000);
  for (const testing::TraceEvent& e : trace.Of(testing::Op::Find, 0))
    EXPECT_LE(e.at_ms, stop_at + 500) << e.text;
  EXPECT_EQ(scripted.started().size(), 1u);
  EXPECT_THAT(Binds(), IsEmpty());
  EXPECT_EQ(tables.WorkerThreads.Count(), 0u);
}

// The same after a launch that ended: the stop comes in its last waits, after its loop's last
// test, and the next row's mark is lifted. The phase starts no further launcher.
TEST_F(OneClickLoginTest, AStopAtTheEndOfALaunchEndsThePhaseThoughTheNextMarkIsLifted) {
  WriteAccounts(3);
  scripted.AddClient(101, 501);
  form.SetText("编辑框2", R"(C:\game\launcher.exe)");
  ShowLaunchers();
  SceneOf(0).OnClickIn({1356, 119, 1356, 119}).Once().After(100).Do([this] {
    runtime::StopAll(scripted_context)->WaitUntilFinished();
    runtime::WriteStatusAndMirror(scripted_context, 2, "已经打完");
  });

  OneClickLogin(scripted_context);

  EXPECT_EQ(scripted.started().size(), 1u);
  EXPECT_THAT(Binds(), IsEmpty());
}

// And in the binding phase: the stop comes before slot 2's binding and its mark is lifted; the
// phase ends after that slot, as it would at a mark that lasted.
TEST_F(OneClickLoginTest, AStopInTheBindingPhaseEndsItThoughTheMarkIsLifted) {
  WriteAccounts(3);
  for (int i = 1; i <= 3; ++i) scripted.AddClient(100 + i, 500 + i);
  PressStopAfter(1, "成功", 100, [this] {
    runtime::WriteStatusAndMirror(scripted_context, 2, "已经打完");
  });

  OneClickLogin(scripted_context);

  ASSERT_TRUE(stop_pressed_);
  EXPECT_THAT(Binds(), ElementsAre("1", "2"));
  EXPECT_EQ(tables.WorkerThreads.Count(), 0u);
}

TEST_F(OneClickLoginTest, AnEarlierStopEndsTheBindingAfterSlotOne) {
  WriteAccounts(3);
  for (int i = 1; i <= 3; ++i) scripted.AddClient(100 + i, 500 + i);
  for (int slot = 1; slot <= 3; ++slot) tables.SlotStatus.Set(slot - 1, "停止");

  OneClickLogin(scripted_context);

  EXPECT_THAT(Binds(), ElementsAre("1"));
  EXPECT_EQ(tables.WorkerThreads.Count(), 0u);
  EXPECT_EQ(Mirror(3), "开始运行") << "the last row's mark lifts its stop";
}

// 全部停止 pressed during the binding phase (the window list is full by then) still tells every
// row to stop, and the handler ends at its next stop test without starting any login worker.
TEST_F(OneClickLoginTest, AStopDuringTheBindingPhaseStopsEveryRow) {
  WriteAccounts(50);
  for (int i = 1; i <= 50; ++i) scripted.AddClient(100 + i, 500 + i);
  // Pressed during the 200 ms before slot 11's binding.
  PressStopAfter(10, "成功", 100);

  OneClickLogin(scripted_context);

  ASSERT_TRUE(stop_pressed_);
  EXPECT_EQ(Binds().size(), 11u);
  EXPECT_EQ(tables.WorkerThreads.Count(), 0u);
  for (int slot = 1; slot <= 50; ++slot) {
    EXPECT_EQ(Mirror(slot), "停止") << slot;
    // The slot being bound when the stop came shows its binding, as the phase writes it.
    EXPECT_EQ(Cell(slot), slot == 11 ? "成功" : "停止") << slot;
  }
}

// 全部停止 before or while the taskbar buttons are clicked: no further button is clicked, and no
// slot is bound (200 clients take a minute and a half of clicks).
TEST_F(OneClickLoginTest, AStopBeforeOrDuringTheTaskbarPhaseEndsTheLogin) {
  WriteAccounts(3);
  for (int i = 1; i <= 3; ++i) scripted.AddClient(100 + i, 500 + i);
  for (int x : {100, 200, 300}) SceneOf(0).Add("工具栏征途.bmp", x, 1050);
  const auto stop = [this] { runtime::StopAll(scripted_context)->WaitUntilFinished(); };
  for (const bool during : {false, true}) {
    SCOPED_TRACE(during ? "after the first button" : "in the mark's pause");
    trace.Clear();
    if (during) {
      SceneOf(0).OnClickIn({90, 1040, 110, 1060}).Once().Do(stop);
    } else {
      SceneOf(0).At(Now() + runtime::kMarkSlotPauseMs / 2).Once().Do(stop);
    }

    OneClickLogin(scripted_context);

    EXPECT_EQ(trace.Clicks(0).size(), during ? 1u : 0u);
    EXPECT_THAT(Binds(), IsEmpty());
    EXPECT_EQ(tables.WorkerThreads.Count(), 0u);
  }
}

// 全部停止 pressed while the login workers are being started: the workers already running are
// ended, and no further one starts.
TEST_F(OneClickLoginTest, NoWorkerStartsAfterAStop) {
  WriteAccounts(3);
  for (int i = 1; i <= 3; ++i) scripted.AddClient(100 + i, 500 + i);
  // The workers start when the last slot is bound, 50 ms apart: the stop comes between the
  // second and the third.
  PressStopAfter(3, "成功", 60);

  OneClickLogin(scripted_context);

  ASSERT_TRUE(stop_pressed_);
  ASSERT_EQ(tables.WorkerThreads.Count(), 2u);
  for (const runtime::ThreadHandlePtr& worker : tables.WorkerThreads.Snapshot())
    EXPECT_TRUE(FinishesInRealTime(*worker));
  EXPECT_THAT(trace.Lines(3, {testing::Op::Find, testing::Op::LeftClick, testing::Op::Type}),
              IsEmpty());
  for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(Mirror(slot), "停止") << slot;
  EXPECT_EQ(Cell(3), "停止");
}

// A 全部停止 handled while the login waits for an earlier stop's thread ends the login before it
// reloads the roster and marks its last row, which would lift that row's stop.
TEST_F(OneClickLoginTest, AStopWhileTheLoginWaitsForAStopThreadStays) {
  AddRows(3);
  WriteAccounts(3);
  for (int i = 1; i <= 3; ++i) scripted.AddClient(100 + i, 500 + i);
  std::atomic<bool> go{false};
  const runtime::ThreadHandlePtr walking = AddLateStopThread(scripted_context, go, false);
  SceneOf(0).At(Now() + 1).Once().Do([this, &go] {
    go = true;
    runtime::StopAll(scripted_context)->WaitUntilFinished();
  });

  OneClickLogin(scripted_context);

  for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(Mirror(slot), "停止") << slot;
  EXPECT_THAT(scripted.started(), IsEmpty());
  EXPECT_EQ(tables.WorkerThreads.Count(), 0u);
  walking->WaitUntilFinished();
}

// 一键登录 clicked again while its run waits (before the binding, during it, while the workers
// start): the click does nothing, and the run gives each client one window entry, one binding
// and one login worker.
TEST_F(OneClickLoginTest, ASecondClickWhileALoginRunsIsIgnored) {
  const struct {
    const char* when;
    int slot;  // the click comes `ms` after this slot's cell reads "成功"; 0: `ms` from the start
    std::int64_t ms;
  } moments[] = {
      {"in the wait before the taskbar", 0, 100},
      {"in the binding phase", 1, 100},
      {"while the workers start", 3, 60},
  };
  WriteAccounts(3);
  for (int i = 1; i <= 3; ++i) scripted.AddClient(100 + i, 500 + i);
  for (const auto& moment : moments) {
    SCOPED_TRACE(moment.when);
    trace.Clear();
    bool clicked = false;
    const auto click_again = [this, &clicked] {
      clicked = true;
      OneClickLogin(scripted_context);
    };
    if (moment.slot == 0) {
      SceneOf(0).At(Now() + moment.ms).Once().Do(click_again);
    } else {
      form.RemoveObserver(&trigger_observer_);
      trigger_observer_.Arm();
      DoAfter(moment.slot, "成功", moment.ms, click_again);
    }

    OneClickLogin(scripted_context);

    ASSERT_TRUE(clicked);
    EXPECT_THAT(tables.SlotWindows.Snapshot(), ElementsAre(501u, 502u, 503u));
    EXPECT_THAT(Binds(), ElementsAre("1", "2", "3"));
    EXPECT_EQ(tables.WorkerThreads.Count(), 3u);
    EXPECT_EQ(tables.DroppedWorkerThreads.Count(), 0u);
    EXPECT_FALSE(tables.LoginRunning());
    // The next case starts with no login worker of this one.
    for (const runtime::ThreadHandlePtr& worker : tables.WorkerThreads.Snapshot()) {
      worker->ForceEnd();
      ASSERT_TRUE(FinishesInRealTime(*worker));
    }
    tables.WorkerThreads.Clear();
  }
}

// A client without a window yet ends the binding phase at its slot. The later slots have windows
// but unbound objects: their login workers act as workers without a window, and task workers
// started for them later send nothing either.
TEST_F(OneClickLoginTest, SlotsLeftUnboundByAnEarlyEndSendNothing) {
  WriteAccounts(3);
  scripted.AddClient(101, 501);
  scripted.AddProcess(102, "zhengtu.dat");  // no top-level window yet
  scripted.AddClient(103, 503);
  SceneOf(1).Add("包裹栏.bmp", 420, 760);  // slot 1 is in the game already
  SceneOf(3).Add("包裹栏.bmp", 420, 760);

  OneClickLogin(scripted_context);

  EXPECT_THAT(tables.SlotWindows.Snapshot(), ElementsAre(501u, 0u, 503u));
  EXPECT_THAT(Binds(), ElementsAre("1"));
  for (const runtime::ThreadHandlePtr& worker : tables.WorkerThreads.Snapshot())
    ASSERT_TRUE(FinishesInRealTime(*worker));
  EXPECT_EQ(Cell(1), "游戏已登录");
  EXPECT_EQ(Cell(2), kNoWindowText);
  EXPECT_EQ(Cell(3), kNoWindowText);

  // A task worker's search and clicks for slot 3 reach nothing.
  trace.Clear();
  EXPECT_EQ(tables.Plugin(3).FindPicE(410, 697, 862, 796, "包裹栏.bmp", "000000", 0.9, 0),
            plugin::kNotFound);
  SlotOf(3).Click(420, 760);
  EXPECT_THAT(trace.Lines(3), IsEmpty());
}

TEST_F(OneClickLoginTest, ExtraClientsAreCollectedButNeverBound) {
  WriteAccounts(2);
  for (int i = 1; i <= 4; ++i) scripted.AddClient(100 + i, 500 + i);

  OneClickLogin(scripted_context);

  EXPECT_EQ(tables.SlotWindows.Count(), 4u);
  EXPECT_THAT(Binds(), ElementsAre("1", "2"));
  EXPECT_EQ(tables.WorkerThreads.Count(), 2u);
}

TEST_F(OneClickLoginTest, CloseAllClientsEndsOnlyTheTickedSlotsClients) {
  AddRows(3);
  tables.ClientProcesses.Replace({101, 102, 103});
  for (int i = 1; i <= 3; ++i) scripted.AddClient(100 + i, 500 + i);
  BindWindows(3);
  TickOnly({1, 3});

  CloseAllClients(scripted_context);

  EXPECT_THAT(scripted.terminated(), ElementsAre(101u, 103u));
  EXPECT_EQ(Cell(1), "开始运行");
  EXPECT_EQ(Cell(2), "未绑定");
  EXPECT_EQ(Cell(3), "开始运行");
}

// A client that has ended since the login leaves its ID to the system, which may give it to
// another program: only IDs that still belong to a client are ended. When the processes cannot
// be listed, every ticked slot's client is ended, as without the check.
TEST_F(OneClickLoginTest, CloseAllClientsEndsNoProcessThatIsNoLongerAClient) {
  AddRows(3);
  tables.ClientProcesses.Replace({101, 102, 103});
  BindWindows(3);
  scripted.AddClient(101, 501);
  scripted.AddProcess(102, "notepad.exe");  // the ID of slot 2's client, given again
  // Slot 3's client has ended, and its ID is free.

  CloseAllClients(scripted_context);
  EXPECT_THAT(scripted.terminated(), ElementsAre(101u));

  scripted.FailProcessLists();
  CloseAllClients(scripted_context);
  EXPECT_THAT(scripted.terminated(), ElementsAre(101u, 101u, 102u, 103u));
}

// The marks' pauses add up (seconds for 200 rows): an ID given to another program while the
// handler works on the rows before it is not ended either.
TEST_F(OneClickLoginTest, CloseAllClientsEndsNoIdGivenAgainDuringItsRun) {
  AddRows(3);
  tables.ClientProcesses.Replace({101, 102, 103});
  for (int i = 1; i <= 3; ++i) scripted.AddClient(100 + i, 500 + i);
  BindWindows(3);
  // Within row 2's mark pause.
  SceneOf(0).At(Now() + runtime::kMarkSlotPauseMs + 5).Once().Do([this] {
    scripted.GiveIdTo(103, "notepad.exe");
  });

  CloseAllClients(scripted_context);

  EXPECT_THAT(scripted.terminated(), ElementsAre(101u, 102u));
}

// The 枪王 workers stop only through their mirrors, and may be seconds from their next test: a
// stop pressed just before 关所有游戏, or in the wait of its first mark, stays for every row.
TEST_F(OneClickLoginTest, AStopBeforeOrDuringCloseAllClientsStays) {
  for (int i = 1; i <= 3; ++i) scripted.AddClient(100 + i, 500 + i);
  for (const bool during : {false, true}) {
    SCOPED_TRACE(during ? "during" : "before");
    form.ClearRows();
    AddRows(3);
    tables.ClientProcesses.Replace({101, 102, 103});
    BindWindows(3);
    std::vector<runtime::ThreadHandlePtr> capture_workers;
    for (int slot = 1; slot <= 3; ++slot) {
      runtime::WriteStatusAndMirror(scripted_context, slot, "开始运行");
      capture_workers.push_back(runtime::StartThread(
          [this](int number) {
            while (!SlotOf(number).Stopped()) runtime::WaitMs(100);
          },
          slot));
      tables.SecondaryThreads.Append(capture_workers.back());
    }
    const auto stop = [this] { runtime::StopAll(scripted_context)->WaitUntilFinished(); };
    if (during) {
      SceneOf(0).At(Now() + 5).Do(stop);
    } else {
      stop();
    }
    const std::size_t terminated_before = scripted.terminated().size();

    CloseAllClients(scripted_context);

    const std::vector<platform::ProcessId> terminated = scripted.terminated();
    EXPECT_THAT(std::vector<platform::ProcessId>(terminated.begin() + terminated_before,
                                                 terminated.end()),
                ElementsAre(101u, 102u, 103u))
        << "the clients still end";
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(Mirror(slot), "停止") << slot;
    for (int slot = 1; slot <= 3; ++slot) StopSlot(slot);  // the workers end either way
    for (const runtime::ThreadHandlePtr& worker : capture_workers)
      while (!worker->finished()) clock.Advance(100);
    tables.SecondaryThreads.Clear();
  }
}

// The stop thread may be writing its "停止"s while 关所有游戏 marks the rows (the two clicks
// handled back to back): a stop written between the handler's look at a mirror and its mark
// must stay too. A net over many rounds, as there is no hook between the two.
TEST_F(OneClickLoginTest, CloseAllClientsNeverMarksOverAStopWrittenMeanwhile) {
  constexpr int kRows = 200;
  std::vector<platform::ProcessId> processes;
  for (int slot = 1; slot <= kRows; ++slot) processes.push_back(100 + slot);
  for (int round = 0; round < 200; ++round) {
    form.ClearRows();
    AddRows(kRows);
    tables.ClientProcesses.Replace(processes);
    BindWindows(kRows);
    for (int slot = 1; slot <= kRows; ++slot)
      runtime::WriteStatusAndMirror(scripted_context, slot, "开始运行");
    // The stop thread's walk over the slots of threads stopped only through their mirrors.
    std::thread stop_thread([this] {
      for (int slot = kRows; slot >= 1; --slot)
        runtime::WriteStopUnlessStopped(scripted_context, slot);
    });
    CloseAllClients(scripted_context);
    stop_thread.join();
    for (int slot = 1; slot <= kRows; ++slot)
      ASSERT_EQ(Mirror(slot), "停止") << "round " << round << ", slot " << slot;
  }
}

TEST_F(OneClickLoginTest, HousekeepingDoesNothingBeforeTheFirstLogin) {
  AddRows(3);
  tables.ClientProcesses.Replace({101, 102, 103});
  CloseAllClients(scripted_context);
  NumberWindowTitles(scripted_context);
  EXPECT_THAT(scripted.terminated(), IsEmpty());
  EXPECT_THAT(scripted.titles(), IsEmpty());
}

TEST_F(OneClickLoginTest, NumberWindowTitlesWritesEverySlotNumber) {
  AddRows(2);
  BindWindows(12);
  NumberWindowTitles(scripted_context);
  std::map<platform::WindowHandle, std::string> expected;
  for (int slot = 1; slot <= 12; ++slot) expected[WindowOf(slot)] = std::to_string(slot);
  EXPECT_EQ(scripted.titles(), expected);
}

}  // namespace
}  // namespace orvo::clients
