#include "tasks/combat/next_point.h"

#include "runtime/thread.h"
#include "task_test.h"

namespace orvo::tasks::combat {
namespace {

using runtime::Point;
using testing::Scene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class NextPointTest : public testing::TaskTest {
 protected:
  NextPointTest() : TaskTest(5, 5) {}
  // `count` workers were started by the last press (they have ended already).
  void Workers(int count) {
    for (int i = 1; i <= count; ++i) {
      const runtime::ThreadHandlePtr done = runtime::StartThread([](int) {}, i);
      done->WaitUntilFinished();
      tables.WorkerThreads.Append(done);
    }
  }
  void Signal(int slot) {
    runtime::Slot s = SlotOf(slot);
    SignalNextPoint(s);
  }
};

TEST_F(NextPointTest, OnlyTheWorkersRowsAreWalked) {
  // Rows 2 and 5 ticked, two workers: rows 1 and 2 are examined.
  TickOnly({2, 5});
  Mark(2, "运行中");
  Mark(5, "运行中");
  Workers(2);
  Signal(2);
  EXPECT_EQ(Cell(2), "下一点");
  EXPECT_EQ(Mirror(2), "下一点");
  EXPECT_THAT(trace.Statuses(2), ElementsAre("下一点", "下一点", "下一点"));
  EXPECT_EQ(Cell(5), "运行中");  // beyond the workers' rows: no signal
  EXPECT_EQ(Mirror(5), "运行中");
  // Row 1 is not ticked: the row after the workers' rows is told to check again.
  EXPECT_THAT(trace.Statuses(1), IsEmpty());
  EXPECT_THAT(trace.Statuses(3), ElementsAre("有未完成遍历的账号，重新检查..."));
  EXPECT_THAT(trace.Statuses(4), IsEmpty());
}

TEST_F(NextPointTest, AStoppedRowKeepsItsStopWhateverItsCellHolds) {
  TickOnly({1, 2});
  Mark(2, "运行中");
  StopSlot(1);
  form.SetStatus(0, "国旗1到达");  // a closing text written after the stop
  Workers(2);
  Signal(2);
  EXPECT_EQ(Mirror(1), "停止");    // not the cell's closing text: the slot stays stopped
  EXPECT_EQ(Cell(1), "下一点");    // the second walk shows the signal in any case
  EXPECT_EQ(Mirror(2), "下一点");
  EXPECT_EQ(Cell(3), "有未完成遍历的账号，重新检查...");
}

TEST_F(NextPointTest, EveryTickedWorkerRowSignalledAndNothingAfterThem) {
  TickOnly({1, 2, 3, 4, 5});
  for (int slot = 1; slot <= 5; ++slot) Mark(slot, "1");
  Workers(5);
  Signal(3);
  for (int slot = 1; slot <= 5; ++slot) {
    EXPECT_EQ(Cell(slot), "下一点") << slot;
    EXPECT_EQ(Mirror(slot), "下一点") << slot;
  }
}

}  // namespace
}  // namespace orvo::tasks::combat
