#include "runtime/run_control.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "app/app_handlers.h"
#include "runtime/start_buttons.h"
#include "runtime/stop_protocol.h"
#include "runtime/wait.h"
#include "support/script_test.h"

namespace orvo::runtime {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RunControlTest : public testing::ScriptTest {
 protected:
  RunControlTest() { app::RegisterHandlers(handlers); }

  // A worker inside a long wait (a login worker typing, a task worker between searches).
  ThreadHandlePtr SleepingWorker(int slot) {
    auto handle = StartThread([](int) { WaitMs(120000); }, slot);
    return handle;
  }
  void WaitForSleepers(std::size_t count) {
    for (int i = 0; i < 10000 && clock.SleepingThreads() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(clock.SleepingThreads(), count);
  }
  std::vector<std::string> Cells() {
    std::vector<std::string> cells;
    for (int row = 0; row < form.RowCount(); ++row) cells.push_back(form.Status(row));
    return cells;
  }
  // The two workers of a press of kWaitingButton run on, their rows marked; then they end.
  void ExpectThePressesWorkersRunOnThenEndThem() {
    EXPECT_THAT(Mirrors(), ElementsAre("开始运行1", "开始运行1"));
    const std::vector<ThreadHandlePtr> workers = tables.WorkerThreads.Snapshot();
    ASSERT_EQ(workers.size(), 2u);
    for (const ThreadHandlePtr& worker : workers) EXPECT_TRUE(worker->reachable());
    StopAll(context)->WaitUntilFinished();
    ASSERT_TRUE(WaitUntilNoThreadsRun(10000));
  }
  std::vector<std::string> Mirrors() {
    std::vector<std::string> mirrors;
    for (int row = 0; row < form.RowCount(); ++row) mirrors.push_back(tables.SlotStatus.Get(row));
    return mirrors;
  }
};

TEST_F(RunControlTest, BeforeAnyLoginTheStopMarksEveryRow) {
  AddRows(3);
  TickOnly({2});  // ticks do not matter here
  form.SetStatus(0, "游戏已登录");
  ThreadHandlePtr stop_thread = StopAll(context);
  stop_thread->WaitUntilFinished();
  EXPECT_THAT(Cells(), ElementsAre("停止", "停止", "停止"));
  EXPECT_THAT(Mirrors(), ElementsAre("停止", "停止", "停止"));
  EXPECT_EQ(tables.WorkerThreads.Count(), 0u);
}

TEST_F(RunControlTest, AfterALoginTheStopEndsTheRecordedWorkers) {
  AddRows(3);
  BindWindows(3);
  std::vector<ThreadHandlePtr> workers;
  for (int slot = 1; slot <= 3; ++slot) {
    workers.push_back(SleepingWorker(slot));
    tables.WorkerThreads.Append(workers.back());
  }
  workers[1]->ForceEnd();  // one login worker has already finished
  workers[1]->WaitUntilFinished();
  WaitForSleepers(2);

  handlers.Click("全部停止");
  ASSERT_TRUE(WaitUntilNoThreadsRun(10000));

  for (const auto& worker : workers) {
    EXPECT_TRUE(worker->finished());
    EXPECT_TRUE(worker->closed());
  }
  EXPECT_THAT(Cells(), ElementsAre("停止", "停止", "停止"));
  EXPECT_THAT(Mirrors(), ElementsAre("停止", "停止", "停止"));
  EXPECT_EQ(tables.SlotWindows.Count(), 3u);  // the window list is left as it was
  EXPECT_EQ(Now(), 0);                        // ended from inside their waits, no time passed
}

// A start button whose workers wait until they are stopped.
const StartButton kWaitingButton{
    "测试按钮", "测试", [](Slot& s) { while (!s.Stopped()) s.Wait(std::chrono::milliseconds(100)); },
    MarkStep::CheckedRowsStarted, "开始运行1", 0, &SlotTables::WorkerThreads, 10};

// 全部停止 and at once a start press (two clicks handled back to back on a busy machine): the stop
// thread reaches the workers that ran when 停止 was pressed, never the press's new ones. A net
// over rounds: started late, the walk used to end the new workers in most of them.
TEST_F(RunControlTest, APressRightAfterAStopKeepsItsWorkers) {
  AddRows(2);
  BindWindows(2);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    RunStartButton(context, kWaitingButton);
    StopAll(context);
    RunStartButton(context, kWaitingButton);
    while (ThreadHandlePtr stop = tables.UnfinishedStopThread()) stop->WaitUntilFinished();
    ExpectThePressesWorkersRunOnThenEndThem();
  }
}

// Two quick stops (a double click on 停止), the first one's thread scheduled last: the press after
// them waits for both walks. `late` stands in for that thread: it walks once `go` is set, which
// the press's first wait does.
TEST_F(RunControlTest, APressAfterTwoStopsWaitsForBothStopThreads) {
  AddRows(2);
  BindWindows(2);
  std::atomic<bool> go{false};
  const ThreadHandlePtr late = AddLateStopThread(context, go, /*walks*/ true);
  StopAll(context)->WaitUntilFinished();
  SceneOf(0).At(Now() + 1).Once().Do([&go] { go = true; });
  RunStartButton(context, kWaitingButton);
  late->WaitUntilFinished();
  ExpectThePressesWorkersRunOnThenEndThem();
}

// A 全部停止 handled while a press waits for a stop thread (停止, a start button, 停止 queued on a
// busy machine) ends the press before it marks a row: a mark would lift the stop.
TEST_F(RunControlTest, AStopWhileAPressWaitsForAStopThreadStays) {
  AddRows(2);
  BindWindows(2);
  std::atomic<bool> go{false};
  AddLateStopThread(context, go, /*walks*/ false);
  SceneOf(0).At(Now() + 1).Once().Do([this, &go] {
    go = true;
    StopAll(context)->WaitUntilFinished();
  });
  RunStartButton(context, kWaitingButton);
  EXPECT_THAT(Mirrors(), ElementsAre("停止", "停止"));
  EXPECT_EQ(tables.WorkerThreads.Count(), 0u);
  ASSERT_TRUE(WaitUntilNoThreadsRun(10000));
}

TEST_F(RunControlTest, ARowAlreadyStoppedKeepsItsCellAndItsMirrorTakesIt) {
  AddRows(2);
  tables.WorkerThreads.Append(StartThread([](int) {}, 1));
  tables.WorkerThreads.Append(StartThread([](int) {}, 2));
  tables.SlotStatus.Set(0, "停止");
  form.SetStatus(0, "这号没找到蜻蜓，执行不了下一步功能");
  form.SetStatus(1, "已经进入初级场");
  StopAllWorkers(context);
  EXPECT_THAT(Cells(), ElementsAre("这号没找到蜻蜓，执行不了下一步功能", "停止"));
  EXPECT_THAT(Mirrors(), ElementsAre("这号没找到蜻蜓，执行不了下一步功能", "停止"));
}

// Each recorded thread is paired with the slot it was started for, wherever it stands in the
// list: workers start only for ticked rows, and support threads append their handles later.
TEST_F(RunControlTest, EachThreadIsStoppedWithItsOwnSlot) {
  struct Case {
    const char* name;
    std::vector<int> ticked;         // rows ticked, by slot
    std::vector<int> thread_slots;   // WorkerThreads in order, by the slot each was started for
    std::vector<bool> ended;         // per thread
    std::vector<std::string> cells;  // rows 1..3 after the stop
  } cases[] = {
      {"only row 3 ticked: its one worker", {3}, {3}, {true}, {"未绑定", "未绑定", "停止"}},
      {"rows 2 and 3 ticked", {2, 3}, {2, 3}, {true, true}, {"未绑定", "停止", "停止"}},
      {"support threads after the workers, past the roster's length",
       {1, 3},
       {1, 2, 3, 3, 1, 2},
       {true, false, true, true, true, false},
       {"停止", "未绑定", "停止"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.ClearRows();
    AddRows(3);
    TickOnly({});
    for (int slot : c.ticked) form.SetTicked(slot - 1, true);
    for (int row = 0; row < 3; ++row) tables.SlotStatus.Set(row, "");
    tables.WorkerThreads.Clear();
    std::vector<ThreadHandlePtr> threads;
    for (int slot : c.thread_slots) {
      threads.push_back(SleepingWorker(slot));
      tables.WorkerThreads.Append(threads.back());
    }
    WaitForSleepers(threads.size());

    StopAllWorkers(context);

    for (std::size_t i = 0; i < threads.size(); ++i) {
      EXPECT_EQ(threads[i]->closed(), c.ended[i]) << "thread " << i;
      if (threads[i]->closed()) threads[i]->WaitUntilFinished();
    }
    for (std::size_t i = 0; i < threads.size(); ++i)
      EXPECT_EQ(threads[i]->finished(), c.ended[i]) << "thread " << i;
    EXPECT_EQ(Cells(), c.cells);
    for (int slot : c.ticked) EXPECT_EQ(Mirror(slot), "停止") << slot;
    // The threads of unticked rows run on; end them before the next case.
    for (const ThreadHandlePtr& thread : threads) thread->ForceEnd();
    ASSERT_TRUE(WaitUntilNoThreadsRun(10000));
  }
}

// 枪王 and 测试 workers are never force-ended: their rows are told to stop whether or not
// WorkerThreads holds a thread of theirs (a later press of another button may have recorded
// fewer rows) and whether or not a later 枪王 press dropped their handles, and a mirror that
// reads "停止" already is left so, whatever its cell shows.
TEST_F(RunControlTest, SecondaryWorkersAreToldToStopAndNeverEnded) {
  AddRows(4);
  TickOnly({1, 2, 3});  // row 4 is unticked: its worker is left alone
  BindWindows(4);
  for (int slot = 1; slot <= 4; ++slot) WriteStatusAndMirror(context, slot, "开始运行");
  // Slot 3 was stopped before and has written its closing text since.
  WriteStatusAndMirror(context, 3, "停止");
  WriteStatusAlways(context, 3, "段位结束");
  std::vector<ThreadHandlePtr> secondary;
  for (int slot : {2, 1, 3, 4}) {
    secondary.push_back(SleepingWorker(slot));
    tables.SecondaryThreads.Append(secondary.back());
    if (slot == 2) tables.DropHandles(tables.SecondaryThreads);  // a later press came
  }
  tables.WorkerThreads.Append(SleepingWorker(1));  // only slot 1 has a recorded worker
  WaitForSleepers(5);

  StopAllWorkers(context);

  EXPECT_THAT(Cells(), ElementsAre("停止", "停止", "段位结束", "开始运行"));
  EXPECT_THAT(Mirrors(), ElementsAre("停止", "停止", "停止", "开始运行"));
  for (const ThreadHandlePtr& thread : secondary) EXPECT_FALSE(thread->closed());
  clock.Advance(120000);
  ASSERT_TRUE(WaitUntilNoThreadsRun(10000));
}

// A shorter account file was loaded while slots 4 to 6 ran: their rows are gone, nobody can
// tick them, and the stop still reaches their threads.
TEST_F(RunControlTest, ThreadsOfSlotsPastTheRosterAreStoppedToo) {
  AddRows(6);
  BindWindows(6);
  for (int slot = 1; slot <= 6; ++slot) WriteStatusAndMirror(context, slot, "开始运行");
  const ThreadHandlePtr dropped = SleepingWorker(5);
  tables.WorkerThreads.Append(dropped);
  tables.DropHandles(tables.WorkerThreads);
  const ThreadHandlePtr recorded = SleepingWorker(4);
  tables.WorkerThreads.Append(recorded);
  const ThreadHandlePtr secondary = SleepingWorker(6);  // slot 6 has no other thread
  tables.SecondaryThreads.Append(secondary);
  WaitForSleepers(3);
  form.ClearRows();
  AddRows(3);
  TickOnly({1});

  StopAllWorkers(context);

  EXPECT_TRUE(recorded->closed());
  EXPECT_TRUE(dropped->closed());
  EXPECT_FALSE(secondary->closed()) << "never force-ended";
  EXPECT_EQ(Mirror(4), "停止");
  EXPECT_EQ(Mirror(5), "停止");
  EXPECT_EQ(Mirror(6), "停止");
  clock.Advance(120000);
  ASSERT_TRUE(WaitUntilNoThreadsRun(10000));
}

// A press or a login drops the handles of the workers before it, which run on: the stop still
// ends those of ticked rows, each with its own slot, and leaves those of unticked rows running.
TEST_F(RunControlTest, WorkersWhoseHandlesALaterPressDroppedAreEndedToo) {
  AddRows(3);
  TickOnly({1, 2});
  BindWindows(3);
  std::vector<ThreadHandlePtr> earlier;
  for (int slot = 1; slot <= 3; ++slot) {
    earlier.push_back(SleepingWorker(slot));
    tables.WorkerThreads.Append(earlier.back());
  }
  tables.DropHandles(tables.WorkerThreads);
  ThreadHandlePtr later = SleepingWorker(1);
  tables.WorkerThreads.Append(later);
  WaitForSleepers(4);

  StopAllWorkers(context);

  EXPECT_TRUE(later->closed());
  EXPECT_TRUE(earlier[0]->closed());
  EXPECT_TRUE(earlier[1]->closed());
  EXPECT_FALSE(earlier[2]->closed());  // row 3 is unticked
  EXPECT_THAT(Cells(), ElementsAre("停止", "停止", "未绑定"));
  EXPECT_EQ(tables.WorkerThreads.Count(), 1u);
  // The dropped handles kept are those of threads still running.
  earlier[0]->WaitUntilFinished();
  earlier[1]->WaitUntilFinished();
  tables.DropHandles(tables.WorkerThreads);
  EXPECT_THAT(tables.DroppedWorkerThreads.Snapshot(), ElementsAre(earlier[2]));
  clock.Advance(120000);
  ASSERT_TRUE(WaitUntilNoThreadsRun(10000));
}

// While 一键登录 runs its windows may be bound already and its workers not recorded yet; the
// stop marks every row, ticked or not, as before the first login.
TEST_F(RunControlTest, WhileALoginRunsTheStopMarksEveryRow) {
  AddRows(3);
  TickOnly({2});
  BindWindows(3);
  tables.LoginStarted();
  StopAll(context)->WaitUntilFinished();
  tables.LoginEnded();
  EXPECT_THAT(Cells(), ElementsAre("停止", "停止", "停止"));
  EXPECT_THAT(Mirrors(), ElementsAre("停止", "停止", "停止"));

  // Once it has ended, the stop reaches only the ticked rows' recorded workers again.
  for (int slot = 1; slot <= 3; ++slot) WriteStatusAndMirror(context, slot, "开始运行");
  StopAll(context)->WaitUntilFinished();
  EXPECT_THAT(Cells(), ElementsAre("开始运行", "开始运行", "开始运行"));
}

TEST_F(RunControlTest, ASecondStopNeverUsesAClosedHandle) {
  AddRows(1);
  ThreadHandlePtr worker = SleepingWorker(1);
  tables.WorkerThreads.Append(worker);
  WaitForSleepers(1);
  // Closed by an earlier stop (which, say, found the thread outside any wait).
  worker->Close();
  StopAllWorkers(context);
  EXPECT_FALSE(worker->finished());  // the closed handle did nothing
  EXPECT_EQ(Cell(1), "停止");        // the row is still told to stop
  clock.Advance(120000);
  worker->WaitUntilFinished();
}

TEST_F(RunControlTest, StopLoginMarksEveryRowNotStoppedAndChangesNoMirror) {
  AddRows(3);
  tables.SlotStatus.Set(0, "停止");
  form.SetStatus(0, "停止");
  tables.SlotStatus.Set(2, "开始运行");
  handlers.Click("停止登录");
  EXPECT_THAT(Cells(), ElementsAre("停止", "停止打开", "停止打开"));
  EXPECT_THAT(Mirrors(), ElementsAre("停止", "", "开始运行"));
}

TEST_F(RunControlTest, ContinueAndPauseDoNothing) {
  AddRows(2);
  BindWindows(2);
  EXPECT_TRUE(handlers.Click("全部继续"));
  EXPECT_TRUE(handlers.Click("全部暂停"));
  EXPECT_THAT(trace.Events(), IsEmpty());
  EXPECT_EQ(RunningThreads(), 0);
}

// A worker that writes its cell regardless of the stop (a closing text, over and over in a loop
// that waits for the stop) never has its text copied into the mirror in place of the stop's
// "停止": the stop's cell write and its copy are one step for every cell writer.
TEST_F(RunControlTest, AStopIsNeverLostToACellWrittenInBetween) {
  AddRows(1);
  tables.WorkerThreads.Append(StartThread([](int) {}, 1));
  std::atomic<bool> quit{false};
  std::thread writer([&] {
    while (!quit.load()) SlotOf(1).StatusAlways("这号没找到蜻蜓，执行不了下一步功能");
  });
  int lost = 0;
  for (int round = 0; round < 5000; ++round) {
    tables.SlotStatus.Set(0, "开始运行");
    StopAllWorkers(context);
    lost += Mirror(1) != "停止";
  }
  quit = true;
  writer.join();
  EXPECT_EQ(lost, 0);
}

// 全部停止 while a worker is inside a search (the engine computes after its frame wait, where the
// end request is not seen): once the search returns, the worker's closing text may not land over
// the stop's "停止", nor may it start a support thread the stop's walk has passed.
TEST_F(RunControlTest, AWorkerForceEndedInsideASearchWritesAndStartsNothingAfterTheStop) {
  static std::atomic<bool> support_ran{false};
  const struct {
    const char* what;
    SlotRoutine after_the_search;
  } cases[] = {
      {"a closing text", [](Slot& s) { s.StatusAlways("修为识别中"); }},
      {"a support thread",
       [](Slot& s) { s.StartSupport("test support", [](Slot&) { support_ran = true; }); }},
  };
  AddRows(1);
  BindWindows(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteStatusAndMirror(context, 1, "开始运行");
    tables.WorkerThreads.Clear();
    // The search holds the worker until the stop thread (here the test's) has walked.
    std::atomic<bool> searching{false}, walked{false};
    SceneOf(1).OnSearch("旗.bmp").Once().Do([&searching, &walked] {
      searching = true;
      while (!walked) std::this_thread::yield();
    });
    const SlotRoutine after_the_search = c.after_the_search;
    const ThreadHandlePtr worker = StartThread(
        [this, after_the_search](int number) {
          Slot s = SlotOf(number);
          s.Find(Look{{0, 0, 100, 100}, "旗.bmp"});
          after_the_search(s);
        },
        1);
    tables.WorkerThreads.Append(worker);
    while (!searching) std::this_thread::yield();
    StopAllWorkers(context);
    walked = true;
    worker->WaitUntilFinished();

    EXPECT_EQ(Cell(1), "停止");
    EXPECT_EQ(Mirror(1), "停止");
    EXPECT_EQ(tables.WorkerThreads.Count(), 1u);  // no support thread's handle
    ASSERT_TRUE(WaitUntilNoThreadsRun(10000));
    EXPECT_FALSE(support_ran);
  }
}

TEST_F(RunControlTest, StatusWritesFollowTheStopProtocol) {
  AddRows(2);
  EXPECT_TRUE(WriteStatusUnlessStopped(context, 1, "已经找到段位"));
  StopSlot(1);
  EXPECT_FALSE(WriteStatusUnlessStopped(context, 1, "段位结束"));
  EXPECT_EQ(Cell(1), "停止");
  EXPECT_TRUE(SlotOf(1).Stopped());
  EXPECT_FALSE(SlotOf(2).Stopped());
  SlotOf(1).StatusAlways("已经打完");  // the texts written also after a stop
  EXPECT_EQ(Cell(1), "已经打完");
  EXPECT_TRUE(SlotOf(1).Stopped());  // the mirror still says stop

  EXPECT_FALSE(SetMirrorUnlessStopped(context, 1, "1"));  // never replaces "停止"
  EXPECT_EQ(Mirror(1), "停止");
  tables.SlotStatus.Set(1, "下一点");
  EXPECT_TRUE(SetMirrorUnlessStopped(context, 2, "1"));
  EXPECT_EQ(Mirror(2), "1");

  WriteStatusAndMirror(context, 2, "下一点");
  EXPECT_EQ(Cell(2), "下一点");
  EXPECT_EQ(Mirror(2), "下一点");
}

}  // namespace
}  // namespace orvo::runtime
