// The task-button thread: its first text, a press of each button with the wait after it and the
// confirm dialog cleared, and its life beside the script (it outlives it, ends on the stop, and
// is never started twice for a slot).

#include "tasks/newchar/task_button_thread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/thread.h"
#include "task_test.h"

namespace orvo::tasks::newchar {
namespace {

using ::testing::ElementsAre;
using testing::Op;
using testing::Point;
using testing::TraceEvent;

#define QUEST R"(新区功能\\起号任务\\)"
constexpr const char kComplete[] = QUEST R"(起号完成任务.bmp)";
constexpr const char kComplete1[] = QUEST R"(起号完成任务1.bmp)";
constexpr const char kAccept[] = QUEST R"(起号接受任务.bmp)";
constexpr const char kCompleteList[] = QUEST R"(起号完成任务1.bmp|)" QUEST R"(起号完成任务.bmp)";
#undef QUEST
constexpr Point kButton{900, 550};  // inside (808,518)-(1058,611)
constexpr Point kConfirm{600, 400};

class TaskButtonThreadTest : public testing::TaskTest {
 protected:
  TaskButtonThreadTest() : TaskTest(3, 3) {}

  // A task button that goes away when pressed and brings up a confirm dialog.
  void ButtonWithConfirm(int slot, const char* button) {
    testing::Scene& screen = SceneOf(slot);
    screen.AddButton(button, kButton.x, kButton.y);
    screen.AddButton("确定.bmp", kConfirm.x, kConfirm.y).Hidden();
    screen.OnClick(button).Show("确定.bmp");
  }

  // Moves game time on whenever every started thread sleeps, until `done`.
  void AdvanceUntil(const std::function<bool()>& done) {
    while (!done()) {
      if (clock.SleepingThreads() >= static_cast<std::size_t>(runtime::RunningThreads()))
        clock.Advance(100);
      std::this_thread::yield();
    }
  }
};

// Each button of the region is pressed: the first text names the slot; the click, 5000 ms (after
// the click's own pause), then the confirm dialog is cleared; the stop ends the loop.
TEST_F(TaskButtonThreadTest, PressesEachButtonAndClearsTheConfirmation) {
  for (const char* button : {kComplete1, kComplete, kAccept}) {
    SCOPED_TRACE(button);
    AddRows(1);
    BindWindows(1);
    const int slot = form.RowCount();
    Mark(slot, "开始运行1");
    ButtonWithConfirm(slot, button);
    // The second pass's last search finds nothing; the stop lands there.
    SceneOf(slot).OnSearch(kAccept).Nth(2).Do([&, slot] { StopSlot(slot); });

    runtime::Slot s = SlotOf(slot);
    TaskButtonThread(s);

    EXPECT_THAT(trace.Statuses(slot),
                ElementsAre("窗口" + std::to_string(slot) + "调用接受完成任务线程", "停止"));
    EXPECT_THAT(trace.Clicks(slot), ElementsAre(kButton, kConfirm)) << trace.Dump();
    const std::vector<TraceEvent> events = trace.Events(slot);
    const auto press = std::find_if(events.begin(), events.end(), [](const TraceEvent& e) {
      return e.op == Op::LeftClick && e.point == kButton;
    });
    ASSERT_NE(press, events.end());
    ASSERT_NE(press + 1, events.end());
    EXPECT_EQ((press + 1)->op, Op::Find);  // the confirm buttons' search
    EXPECT_GE((press + 1)->at_ms - press->at_ms, 5000 + 100);
    EXPECT_LE((press + 1)->at_ms - press->at_ms, 5000 + 300);
    // Every search of the buttons is over their region, loosely matched.
    for (const TraceEvent& e : trace.Of(Op::Find, slot)) {
      if (e.text != kCompleteList && e.text != kAccept) continue;
      EXPECT_EQ(e.region.x1, 808);
      EXPECT_EQ(e.region.y1, 518);
      EXPECT_EQ(e.region.x2, 1058);
      EXPECT_EQ(e.region.y2, 611);
      EXPECT_EQ(e.delta, "505050");
      EXPECT_EQ(e.similarity, 0.9);
    }
  }
}

// A slot stopped on entry writes nothing and presses nothing.
TEST_F(TaskButtonThreadTest, AStoppedSlotEndsAtOnce) {
  ButtonWithConfirm(1, kComplete);
  StopSlot(1);
  trace.Clear();
  runtime::Slot s = SlotOf(1);
  TaskButtonThread(s);
  EXPECT_TRUE(trace.Clicks(1).empty()) << trace.Dump();
  EXPECT_TRUE(trace.Statuses(1).empty());
}

// Started as the script starts it, the thread runs on after the script has returned, a second
// start leaves it alone, and the stop ends it.
TEST_F(TaskButtonThreadTest, OutlivesTheScriptOnceAndEndsOnTheStop) {
  Mark(3, "开始运行3");
  ButtonWithConfirm(3, kAccept);
  runtime::Slot s = SlotOf(3);
  const runtime::ThreadHandlePtr thread = StartTaskButtonThread(s);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(StartTaskButtonThread(s), nullptr);  // a second 到30级 press
  EXPECT_EQ(tables.WorkerThreads.Count(), 1u);

  // The script has returned; the thread presses the button that shows.
  AdvanceUntil([&] { return trace.Clicks(3).size() == 2; });
  EXPECT_FALSE(thread->finished());
  EXPECT_TRUE(tables.SupportThreads.Running(3, kTaskButtonSupport));

  StopSlot(3);
  RunUntilFinished(thread);
  EXPECT_THAT(trace.Statuses(3), ElementsAre("窗口3调用接受完成任务线程", "停止"));
  EXPECT_THAT(trace.Clicks(3), ElementsAre(kButton, kConfirm));
  EXPECT_FALSE(tables.SupportThreads.Running(3, kTaskButtonSupport));
}

}  // namespace
}  // namespace orvo::tasks::newchar
