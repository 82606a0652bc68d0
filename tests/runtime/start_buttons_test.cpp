// A press of each start button of the main window, as the operator and the game see it: which
// routine its workers run (told apart by each routine's first act on its slot), the list their
// handles go into, the rows it marks and the game time it takes.

#include "runtime/start_buttons.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <utility>

#include "app/app_handlers.h"
#include "runtime/marks.h"
#include "runtime/run_control.h"
#include "support/script_test.h"
#include "tasks/start_buttons.h"
#include "ui/controls.h"

namespace orvo::runtime {
namespace {

using tasks::StartButtons;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class List { Workers, Secondary };

// What each start button's press was seen to do.
struct Case {
  const char* control;
  const char* caption;  // on the window
  // The first thing its worker does on its slot after the mark, with the drop-downs reading
  // kDropDowns: a trace line, "" when the worker ends without acting.
  const char* first_act;
  List list;                    // where the workers' handles go
  const char* mark_text;        // what a started row's cell and mirror read
  bool marks_every_ticked_row;  // also ticked rows beyond the bound windows
  int ms_per_started_row;       // game time a press spends marking and starting a row
  int ms_per_window;            // game time a press spends after every bound window's row
};

// Each routine reads its own drop-down. These texts make every routine act at once, each in its
// own way, so a button that ran another button's routine shows another first act.
const std::pair<const char*, const char*> kDropDowns[] = {
    {"组合框1", ""},               // the functions (their "运行中" comes first anyway)
    {"组合框2", "高级场"},         // the ranked matches
    {"组合框3", "到图腾"},         // the capture routes
    {"组合框5", "一键创号"},       // the levelling driver
    {"组合框9", "兄弟会砍大臣"},   // the brotherhood tasks
    {"组合框10", "1键"},           // the key tasks
    {"组合框11", "无限原地复活"},  // the exchange tasks
    {"组合框12", "海妖AI打"},      // the carriage tasks
    {"组合框15", "F2键"},          // the first-tier exchange tasks
};

const Case kCases[] = {
    {"枪王", "枪王", "find 皇宫地毯.bmp|皇宫地毯2.bmp|王城密室.bmp -> -1|-1|-1", List::Secondary,
     "开始运行", false, 10, 200},
    {"按钮_开始游戏", "开始执行", "status 运行中", List::Workers, "开始运行", false, 10, 50},
    {"键2", "按", "key 49", List::Workers, "开始运行1", true, 50, 50},
    {"按钮_功能1", "砸车", "status 暂不支持海妖AI打", List::Workers, "开始运行1", true, 50, 50},
    {"测试", "测试", "", List::Secondary, "开始运行", false, 10, 70},
    {"按钮_功能", "功能",
     R"(find 新区功能\\兄弟会任务\\大臣.bmp|新区功能\\兄弟会任务\\大臣1.bmp -> -1|-1|-1)",
     List::Workers, "开始运行1", true, 50, 50},
    {"装改", "装改",
     "find fh.bmp|fh1.bmp|fh2.bmp|复活.bmp|原地康复中间绿.bmp|帮会原地1.bmp|帮会原地.bmp|"
     "原地康复中间.bmp|原地康复下面.bmp -> -1|-1|-1",
     List::Workers, "开始运行1", true, 50, 50},
    {"起号", "起号", "status 账号登录中", List::Workers, "开始运行1", true, 50, 50},
    {"段位1", "段位", "status 暂不支持高级场", List::Workers, "开始运行2", true, 550, 50},
    {"一阶装改", "执行", "key 113", List::Workers, "开始运行1", true, 50, 50},
};

class StartButtonsTest : public testing::ScriptTest {
 protected:
  StartButtonsTest() {
    app::RegisterHandlers(handlers);
    // The workers run the real tasks: drop-down texts that start nothing keep these tests on
    // what the start procedure itself does.
    for (const auto& [list, text] : kDropDowns) form.SetText(list, "");
  }
  // Ends the workers a press started, so none of them writes into the next case.
  void EndWorkersOf(ThreadList& list) {
    for (const auto& handle : list.Snapshot()) {
      handle->ForceEnd();
      handle->WaitUntilFinished();
    }
  }

  ThreadList& ListOf(List list) {
    return list == List::Workers ? tables.WorkerThreads : tables.SecondaryThreads;
  }
  static std::vector<int> Slots(const ThreadList& list) {
    std::vector<int> slots;
    for (const auto& handle : list.Snapshot()) slots.push_back(handle->slot());
    return slots;
  }
  // A handle left from an earlier press.
  static ThreadHandlePtr OldHandle() {
    return StartThread([](int) {}, 99);
  }

  // The slot's first traced act after the mark's status, if it has acted yet.
  std::optional<std::string> FirstActAfterMark(int slot, const std::string& mark_text) const {
    const std::vector<std::string> lines = trace.Lines(slot);
    const auto mark = std::find(lines.begin(), lines.end(), "status " + mark_text);
    if (mark == lines.end() || mark + 1 == lines.end()) return std::nullopt;
    return *(mark + 1);
  }
  // Lets the workers in `list` run on game time until each has acted on its slot after its mark
  // or has ended, then ends them all. Each worker's first act ("" for none), in the list's order.
  std::vector<std::string> FirstActsOfWorkers(ThreadList& list, const std::string& mark_text) {
    const std::vector<ThreadHandlePtr> workers = list.Snapshot();
    while (!std::all_of(workers.begin(), workers.end(), [&](const ThreadHandlePtr& w) {
      return w->finished() || FirstActAfterMark(w->slot(), mark_text);
    })) {
      if (clock.SleepingThreads() >= static_cast<std::size_t>(RunningThreads())) clock.Advance(100);
      std::this_thread::yield();
    }
    EndWorkersOf(list);
    std::vector<std::string> acts;
    for (const ThreadHandlePtr& w : workers)
      acts.push_back(FirstActAfterMark(w->slot(), mark_text).value_or(""));
    return acts;
  }
};

TEST_F(StartButtonsTest, EveryStartButtonIsAButtonOfTheWindowWithACaseHere) {
  ASSERT_EQ(StartButtons().size(), std::size(kCases));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.control);
    const auto registered =
        std::find_if(StartButtons().begin(), StartButtons().end(),
                     [&](const StartButton& b) { return b.control == std::string(c.control); });
    EXPECT_NE(registered, StartButtons().end());
    const ui::ControlSpec* control = form.Find(c.control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->kind, ui::ControlKind::Button);
    EXPECT_EQ(control->caption, c.caption);
    EXPECT_TRUE(handlers.Has(c.control));
  }
}

TEST_F(StartButtonsTest, EachButtonsWorkersRunItsOwnRoutineOnTheirSlots) {
  for (const auto& [list, text] : kDropDowns) form.SetText(list, text);
  AddRows(3);
  TickOnly({1, 3});
  BindWindows(3);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.control);
    trace.Clear();
    ASSERT_TRUE(handlers.Click(c.control));
    EXPECT_THAT(FirstActsOfWorkers(ListOf(c.list), c.mark_text),
                ElementsAre(c.first_act, c.first_act))
        << trace.Dump();
  }
}

TEST_F(StartButtonsTest, APressStartsTheTickedRowsIntoItsListWithItsPauses) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.control);
    form.ClearRows();
    AddRows(4);
    TickOnly({1, 3, 4});  // row 4 is ticked but has no window
    tables.SlotWindows.Clear();
    BindWindows(3);
    for (int row = 0; row < 4; ++row) tables.SlotStatus.Set(row, "停止");
    const List other = c.list == List::Workers ? List::Secondary : List::Workers;
    ListOf(c.list).Clear();
    ListOf(c.list).Append(OldHandle());
    ListOf(other).Clear();
    ListOf(other).Append(OldHandle());
    trace.Clear();
    const std::int64_t before = Now();

    ASSERT_TRUE(handlers.Click(c.control));

    EXPECT_THAT(Slots(ListOf(c.list)), ElementsAre(1, 3));
    EXPECT_THAT(Slots(ListOf(other)), ElementsAre(99));  // the other list is left alone
    // Two started rows, three windows.
    EXPECT_EQ(Now() - before, 2 * c.ms_per_started_row + 3 * c.ms_per_window);
    // Each marked row is written once, before its task writes anything (开始游戏's task writes
    // its own first text at once), and its mirror lifts the old stop.
    for (int slot : {1, 3}) {
      const std::vector<std::string> statuses = trace.Statuses(slot);
      ASSERT_FALSE(statuses.empty()) << slot;
      EXPECT_EQ(statuses.front(), c.mark_text) << slot;
      EXPECT_EQ(std::count(statuses.begin(), statuses.end(), c.mark_text), 1) << slot;
    }
    EXPECT_THAT(trace.Statuses(2), IsEmpty());
    EXPECT_EQ(Mirror(1), c.mark_text);
    EXPECT_EQ(Mirror(3), c.mark_text);
    EXPECT_EQ(Mirror(2), "停止");
    // Rows marked all at once are every ticked row, also one past the windows.
    EXPECT_EQ(Cell(4), c.marks_every_ticked_row ? c.mark_text : "未绑定");
    EXPECT_EQ(Mirror(4), c.marks_every_ticked_row ? c.mark_text : "停止");
    EndWorkersOf(ListOf(c.list));
  }
}

// 全部停止 pressed while a press waits after its first row: the press starts no further row, and
// every ticked row reads "停止", also those it had marked but not started (else their workers
// would start after the stop and work on). A row stopped before and not marked since keeps the
// closing text in its cell.
TEST_F(StartButtonsTest, AStopDuringAPressEndsThePressAtTheWaitItCameIn) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.control);
    form.ClearRows();
    AddRows(4);
    TickOnly({1, 2, 3});  // row 4 is unticked: the stop leaves it alone
    tables.SlotWindows.Clear();
    BindWindows(4);
    for (int row = 0; row < 2; ++row) tables.SlotStatus.Set(row, "");
    StopSlot(3);
    form.SetStatus(2, "段位结束");
    tables.SlotStatus.Set(3, "运行中");
    ListOf(c.list).Clear();
    trace.Clear();
    const std::int64_t before = Now();
    // Within the pause after the first row's start.
    SceneOf(0).At(before + c.ms_per_started_row + 1).Once().Do([&] {
      StopAll(context)->WaitUntilFinished();
    });

    ASSERT_TRUE(handlers.Click(c.control));

    EXPECT_THAT(Slots(ListOf(c.list)), ElementsAre(1));
    EXPECT_EQ(Now() - before, c.ms_per_started_row + c.ms_per_window);
    for (int slot : {1, 2, 3}) EXPECT_EQ(Mirror(slot), "停止") << slot;
    EXPECT_EQ(Cell(1), "停止");
    EXPECT_EQ(Cell(2), "停止");
    EXPECT_EQ(Cell(3), c.marks_every_ticked_row ? "停止" : "段位结束");
    EXPECT_EQ(Mirror(4), "运行中");
    EndWorkersOf(ListOf(c.list));
  }
}

TEST_F(StartButtonsTest, ARowWithoutTickTakesOnlyThePausePerWindow) {
  AddRows(3);
  TickOnly({});
  BindWindows(3);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.control);
    const std::int64_t before = Now();
    ASSERT_TRUE(handlers.Click(c.control));
    EXPECT_EQ(Now() - before, 3 * c.ms_per_window);
    EXPECT_EQ(ListOf(c.list).Count(), 0u);
  }
  EXPECT_THAT(trace.Events(), IsEmpty());
}

TEST_F(StartButtonsTest, WithoutWindowsAPressOnlyEmptiesItsList) {
  AddRows(3);
  for (const Case& c : kCases) {
    ListOf(c.list).Append(OldHandle());
    ASSERT_TRUE(handlers.Click(c.control));
    EXPECT_EQ(ListOf(c.list).Count(), 0u) << c.control;
  }
  EXPECT_EQ(Now(), 0);
  EXPECT_THAT(trace.Events(), IsEmpty());
}

TEST_F(StartButtonsTest, OnlyTheSecondRowTickedStartsSlotTwo) {
  AddRows(3);
  TickOnly({2});
  BindWindows(3);
  handlers.Click("按钮_开始游戏");
  EXPECT_THAT(Slots(tables.WorkerThreads), ElementsAre(2));
  EXPECT_EQ(Now(), 3 * 50 + 10);  // three per-row pauses, one mark pause
  // Slot 2's row is marked first (its worker writes its own texts after that).
  ASSERT_FALSE(trace.Statuses(2).empty());
  EXPECT_EQ(trace.Statuses(2).front(), "开始运行");
  EXPECT_EQ(Cell(1), "未绑定");
}

TEST_F(StartButtonsTest, TwoHundredTickedRowsAreMarkedOncePerPress) {
  AddRows(200);
  BindWindows(200);
  handlers.Click("起号");
  EXPECT_EQ(tables.WorkerThreads.Count(), 200u);
  EXPECT_EQ(Now(), 200 * (kMarkRowsPauseMs + 50));
  EXPECT_EQ(trace.Of(testing::Op::Status).size(), 200u);
  EXPECT_EQ(Mirror(200), "开始运行1");
}

TEST_F(StartButtonsTest, MarkSlotStartedWritesOnlyWhenSomeRowIsTicked) {
  AddRows(3);
  TickOnly({2});
  MarkSlotStarted(context, 1);  // row 1 itself is not ticked
  EXPECT_EQ(Cell(1), "开始运行");
  EXPECT_EQ(Mirror(1), "开始运行");
  EXPECT_EQ(Now(), kMarkSlotPauseMs);

  TickOnly({});
  MarkSlotStarted(context, 3);
  EXPECT_EQ(Cell(3), "未绑定");
  EXPECT_EQ(Mirror(3), "");
  EXPECT_EQ(Now(), 2 * kMarkSlotPauseMs);
}

TEST_F(StartButtonsTest, MarkCheckedRowsStartedMarksEveryTickedRowOnce) {
  AddRows(3);
  TickOnly({1, 3});
  std::vector<bool> marked;
  MarkCheckedRowsStarted(context, "开始运行1", marked);
  EXPECT_THAT(trace.Lines(), ElementsAre("status 开始运行1", "status 开始运行1"));
  EXPECT_THAT(trace.Statuses(2), IsEmpty());
  EXPECT_EQ(Mirror(3), "开始运行1");
  EXPECT_EQ(Now(), kMarkRowsPauseMs);

  // Again within the same press: only a row ticked since is written, the pause is the same.
  trace.Clear();
  MarkCheckedRowsStarted(context, "开始运行1", marked);
  EXPECT_THAT(trace.Lines(), IsEmpty());
  form.SetTicked(1, true);
  MarkCheckedRowsStarted(context, "开始运行1", marked);
  EXPECT_THAT(trace.Lines(2), ElementsAre("status 开始运行1"));
  EXPECT_THAT(trace.Lines(), ElementsAre("status 开始运行1"));
  EXPECT_EQ(Mirror(2), "开始运行1");
  EXPECT_EQ(Now(), 3 * kMarkRowsPauseMs);
}

// A row ticked while a press runs is marked before its worker starts, which lifts an earlier
// stop from its mirror: else its worker would take the old "停止" for a stop and end at once.
TEST_F(StartButtonsTest, ARowTickedDuringAPressIsMarkedBeforeItsWorkerStarts) {
  for (const Case& c : kCases) {
    if (!c.marks_every_ticked_row) continue;
    SCOPED_TRACE(c.control);
    form.ClearRows();
    AddRows(3);
    TickOnly({1, 2});
    tables.SlotWindows.Clear();
    BindWindows(3);
    for (int slot : {1, 2, 3}) StopSlot(slot);
    ListOf(c.list).Clear();
    // Within the pause after the first row's start.
    SceneOf(0).At(Now() + c.ms_per_started_row + 1).Once().Do([&] { form.SetTicked(2, true); });

    ASSERT_TRUE(handlers.Click(c.control));

    EXPECT_THAT(Slots(ListOf(c.list)), ElementsAre(1, 2, 3));
    for (int slot : {1, 2, 3}) EXPECT_EQ(Mirror(slot), c.mark_text) << slot;
    EndWorkersOf(ListOf(c.list));
  }
}

TEST_F(StartButtonsTest, EachTickedRowGetsOneWorkerWhoseTaskLeavesTheMark) {
  AddRows(2);
  BindWindows(2);
  handlers.Click("测试");
  std::vector<int> slots;
  for (const auto& handle : tables.SecondaryThreads.Snapshot()) {
    handle->WaitUntilFinished();
    slots.push_back(handle->slot());
  }
  EXPECT_THAT(slots, ::testing::UnorderedElementsAre(1, 2));
  // 测试's task ends at once and writes nothing after the mark.
  EXPECT_EQ(Cell(1), "开始运行");
  EXPECT_EQ(Cell(2), "开始运行");
}

TEST_F(StartButtonsTest, AWorkersHandleIsInTheListBeforeItsTaskRuns) {
  // "下一点" walks the rows of the press's workers: each worker must find its own row among
  // them, the last one every row.
  AddRows(3);
  BindWindows(3);
  form.SetText("组合框1", "下一点");
  handlers.Click("按钮_开始游戏");
  for (const auto& handle : tables.WorkerThreads.Snapshot()) handle->WaitUntilFinished();
  for (int slot = 1; slot <= 3; ++slot) {
    EXPECT_EQ(Cell(slot), "下一点") << slot;
    EXPECT_EQ(Mirror(slot), "下一点") << slot;
  }
}

}  // namespace
}  // namespace orvo::runtime
