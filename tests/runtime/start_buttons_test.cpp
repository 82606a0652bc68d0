#include "runtime/start_buttons.h"

#include <algorithm>

#include "app/app_handlers.h"
#include "runtime/marks.h"
#include "support/script_test.h"
#include "tasks/start_buttons.h"
#include "tasks/activities/brotherhood_tasks.h"
#include "tasks/activities/carriage_tasks.h"
#include "tasks/activities/exchange_tasks.h"
#include "tasks/activities/ranked_match.h"
#include "tasks/combat/capture_task.h"
#include "tasks/combat/function_dispatcher.h"
#include "tasks/combat/key_tasks.h"
#include "tasks/newchar/levelling_driver.h"
#include "ui/controls.h"

namespace orvo::runtime {
namespace {

using tasks::FindStartButton;
using tasks::StartButtons;

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

enum class List { Workers, Secondary };

// Every start button as the main window's table describes it.
struct Expected {
  const char* control;
  const char* caption;
  SlotRoutine task;
  const char* mark_text;  // what a started row's cell and mirror read
  bool marks_every_ticked_row;
  int mark_pause_ms;
  int wait_after_mark_ms;
  List list;
  int per_row_pause_ms;
};

namespace combat = tasks::combat;
namespace activities = tasks::activities;
const Expected kButtons[] = {
    {"枪王", "枪王", combat::RunCaptureTask, "开始运行", false, 10, 0, List::Secondary, 200},
    {"按钮_开始游戏", "开始执行", combat::RunSelectedFunction, "开始运行", false, 10, 0,
     List::Workers, 50},
    {"键2", "按", combat::RunKeyTask, "开始运行1", true, 50, 0, List::Workers, 50},
    {"按钮_功能1", "砸车", activities::RunCarriageTask, "开始运行1", true, 50, 0, List::Workers,
     50},
    {"测试", "测试", activities::RunTestWorker, "开始运行", false, 10, 0, List::Secondary, 70},
    {"按钮_功能", "功能", activities::RunBrotherhoodTask, "开始运行1", true, 50, 0, List::Workers,
     50},
    {"装改", "装改", activities::RunExchangeTask, "开始运行1", true, 50, 0, List::Workers, 50},
    {"起号", "起号", tasks::newchar::LevellingDriver, "开始运行1", true, 50, 0, List::Workers, 50},
    {"段位1", "段位", activities::RunRankedMatch, "开始运行2", true, 50, 500, List::Workers, 50},
    {"一阶装改", "执行", activities::RunTier1Task, "开始运行1", true, 50, 0, List::Workers, 50},
};

class StartButtonsTest : public testing::ScriptTest {
 protected:
  StartButtonsTest() {
    app::RegisterHandlers(handlers);
    // The workers run the real tasks: drop-down texts that start nothing keep these tests on
    // what the start procedure itself does.
    for (const char* list : {"组合框1", "组合框2", "组合框3", "组合框5", "组合框9", "组合框10",
                             "组合框11", "组合框12", "组合框15"})
      form.SetText(list, "");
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
};

TEST_F(StartButtonsTest, TheTableHoldsEveryStartButtonOfTheWindow) {
  ASSERT_EQ(StartButtons().size(), std::size(kButtons));
  for (const Expected& e : kButtons) {
    const StartButton* button = FindStartButton(e.control);
    ASSERT_NE(button, nullptr) << e.control;
    EXPECT_EQ(button->task, e.task) << e.control;
    EXPECT_STREQ(button->caption, e.caption);
    const ui::ControlSpec* control = form.Find(e.control);
    ASSERT_NE(control, nullptr) << e.control;
    EXPECT_EQ(control->kind, ui::ControlKind::Button);
    EXPECT_EQ(control->caption, e.caption);
    EXPECT_TRUE(handlers.Has(e.control));
  }
}

TEST_F(StartButtonsTest, APressStartsTheTickedRowsIntoItsListWithItsPauses) {
  for (const Expected& e : kButtons) {
    SCOPED_TRACE(e.control);
    form.ClearRows();
    AddRows(4);
    TickOnly({1, 3, 4});  // row 4 is ticked but has no window
    tables.SlotWindows.Clear();
    BindWindows(3);
    for (int row = 0; row < 4; ++row) tables.SlotStatus.Set(row, "停止");
    const List other = e.list == List::Workers ? List::Secondary : List::Workers;
    ListOf(e.list).Clear();
    ListOf(e.list).Append(OldHandle());
    ListOf(other).Clear();
    ListOf(other).Append(OldHandle());
    trace.Clear();
    const std::int64_t before = Now();

    ASSERT_TRUE(handlers.Click(e.control));

    EXPECT_THAT(Slots(ListOf(e.list)), ElementsAre(1, 3));
    EXPECT_THAT(Slots(ListOf(other)), ElementsAre(99));  // the other list is left alone
    // Two started rows, three windows.
    EXPECT_EQ(Now() - before,
              2 * (e.mark_pause_ms + e.wait_after_mark_ms) + 3 * e.per_row_pause_ms);
    // Each marked row is written once, before its task writes anything (开始游戏's task writes
    // its own first text at once), and its mirror lifts the old stop.
    for (int slot : {1, 3}) {
      const std::vector<std::string> statuses = trace.Statuses(slot);
      ASSERT_FALSE(statuses.empty()) << slot;
      EXPECT_EQ(statuses.front(), e.mark_text) << slot;
      EXPECT_EQ(std::count(statuses.begin(), statuses.end(), e.mark_text), 1) << slot;
    }
    EXPECT_THAT(trace.Statuses(2), IsEmpty());
    EXPECT_EQ(Mirror(1), e.mark_text);
    EXPECT_EQ(Mirror(3), e.mark_text);
    EXPECT_EQ(Mirror(2), "停止");
    // MarkCheckedRowsStarted marks every ticked row, also one past the windows.
    EXPECT_EQ(Cell(4), e.marks_every_ticked_row ? e.mark_text : "未绑定");
    EXPECT_EQ(Mirror(4), e.marks_every_ticked_row ? e.mark_text : "停止");
    EndWorkersOf(ListOf(e.list));
  }
}

TEST_F(StartButtonsTest, WithoutWindowsAPressOnlyEmptiesItsList) {
  AddRows(3);
  for (const Expected& e : kButtons) {
    ListOf(e.list).Append(OldHandle());
    ASSERT_TRUE(handlers.Click(e.control));
    EXPECT_EQ(ListOf(e.list).Count(), 0u) << e.control;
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
  MarkCheckedRowsStarted(context, "开始运行1");
  EXPECT_THAT(trace.Lines(), ElementsAre("status 开始运行1", "status 开始运行1"));
  EXPECT_THAT(trace.Statuses(2), IsEmpty());
  EXPECT_EQ(Mirror(3), "开始运行1");
  EXPECT_EQ(Now(), kMarkRowsPauseMs);
}

TEST_F(StartButtonsTest, WorkersRunTheButtonsTaskForTheirSlot) {
  AddRows(2);
  BindWindows(2);
  handlers.Click("测试");
  for (const auto& handle : tables.SecondaryThreads.Snapshot()) handle->WaitUntilFinished();
  // The stub task ends at once and writes nothing after the mark.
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
