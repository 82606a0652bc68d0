/*
 * Runs the field routines on slot 1 of a scripted game screen and checks the trace they leave:
 * keys, clicks, searches, status texts and their times. A test sets up which pictures show and how
 * they react to input, calls a routine, then reads the trace and the test clock. The clock moves
 * through the routines' waits, so an unchanged time means that a routine returned without waiting.
 * One test runs its routine on a worker thread instead, because a forced end needs a thread
 * handle.
 */
#include "tasks/combat/field_tasks.h"

#include "runtime/thread.h"
#include "task_test.h"

namespace orvo::tasks::combat {
namespace {

using runtime::Point;
using testing::Scene;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using testing::Op;

class FieldTaskTest : public testing::TaskTest {
 protected:
  FieldTaskTest() : TaskTest(2, 2) { Mark(1, "运行中"); }
  std::vector<std::string> KeyLines(int slot) {
    // Downs and ups are kept along with presses in trace order, so a chord can be compared as a
    // whole, with Ctrl visibly around its key.
    return trace.Lines(slot, {Op::KeyPress, Op::KeyDown, Op::KeyUp});
  }
  void Run(runtime::SlotRoutine routine) {
    runtime::Slot s = SlotOf(1);
    routine(s);
  }
};

// The numbers are Windows virtual-key codes: 17 is Ctrl, 84 T, 87 W, 81 Q, 90 Z, 9 Tab and 49 the
// digit 1.
TEST_F(FieldTaskTest, KeyRoutinesPressTheirKeys) {
  const struct {
    const char* name;
    runtime::SlotRoutine routine;
    std::vector<std::string> keys;
  } cases[] = {
      {"Mount", Mount, {"key 84"}},
      {"SummonChariot", SummonChariot, {"keydown 17", "key 87", "keyup 17"}},
      {"LeaveChariot", LeaveChariot, {"keydown 17", "key 81", "keyup 17"}},
      {"AutoFight", AutoFight, {"keydown 17", "key 90", "keyup 17"}},
      {"LockTarget", LockTarget, {"key 9", "key 49"}},
  };
  for (const auto& c : cases) {
    // The cases share one trace; without this the second case would still hold the "key 84" of
    // Mount.
    trace.Clear();
    Run(c.routine);
    EXPECT_EQ(KeyLines(1), c.keys) << c.name;
    EXPECT_THAT(trace.Statuses(1), IsEmpty()) << c.name;
    // Slot 2 has a window too, so a key sent to the wrong slot would show up here.
    EXPECT_THAT(trace.Events(2), IsEmpty()) << c.name;
  }
}

TEST_F(FieldTaskTest, MountWaitsHalfASecondAroundT) {
  Run(Mount);
  const auto keys = trace.Of(Op::KeyPress, 1);
  ASSERT_THAT(keys, SizeIs(1));
  // The clock starts at 0: 500 ms pass before the key and another 500 ms after it, which gives the
  // 1000 below.
  EXPECT_EQ(keys[0].at_ms, 500);
  EXPECT_EQ(Now(), 1000);
}

TEST_F(FieldTaskTest, TheCtrlChordHoldsCtrlAroundTheKey) {
  // The pauses are random, so ten rounds try the bounds repeatedly. The clock runs on between
  // rounds, hence the times relative to start.
  for (int i = 0; i < 10; ++i) {
    trace.Clear();
    const std::int64_t start = Now();
    Run(SummonChariot);
    const auto keys = trace.Events(1);
    ASSERT_THAT(keys, SizeIs(3));
    EXPECT_GE(keys[0].at_ms - start, 100);  // a random pause first
    EXPECT_LE(keys[0].at_ms - start, 300);
    for (int k : {1, 2}) {
      EXPECT_GE(keys[k].at_ms - keys[k - 1].at_ms, 100);
      EXPECT_LE(keys[k].at_ms - keys[k - 1].at_ms, 200);
    }
    EXPECT_GE(Now() - keys[2].at_ms, 0);
    EXPECT_EQ(Now(), keys[2].at_ms);  // nothing after the key-up
  }
}

TEST_F(FieldTaskTest, AForcedEndInsideTheChordReleasesCtrl) {
  const runtime::Parts parts = context;
  const runtime::ThreadHandlePtr worker = runtime::StartThread(
      [parts](int slot) {
        runtime::Slot s(parts, slot);
        LeaveChariot(s);
      },
      1);
  tables.WorkerThreads.Append(worker);
  // The hook fires on the key-down of 17, so the end arrives before key 81 is pressed. The key-up
  // must come all the same, or Ctrl would stay held in the game window.
  SceneOf(1).OnKey(17).Do([&] { worker->ForceEnd(); });
  RunUntilFinished(worker);
  EXPECT_THAT(KeyLines(1), ElementsAre("keydown 17", "keyup 17"));
}

TEST_F(FieldTaskTest, AutoFightConfirmsAfterTheChord) {
  SceneOf(1).AddButton("确定2.bmp", 500, 400);
  Run(AutoFight);
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{500, 400}));
  // The confirmation is clicked after Ctrl is up again, so it is not a Ctrl-click.
  EXPECT_THAT(trace.Lines(1, {Op::KeyUp, Op::LeftClick}), ElementsAre("keyup 17", "click 500,400"));
}

TEST_F(FieldTaskTest, InviteToRideWithoutTheChariotDoesNothing) {
  Run(InviteToRide);
  const auto searches = trace.Of(Op::Find, 1);
  ASSERT_THAT(searches, SizeIs(1));
  EXPECT_EQ(searches[0].text, "战车1.bmp");
  EXPECT_EQ(searches[0].delta, "505050");
  EXPECT_EQ(searches[0].direction, 3);
  EXPECT_EQ(searches[0].region.x1, 136);
  EXPECT_EQ(searches[0].region.y2, 744);
  // Counts the whole trace of the slot, so the one search is also the only event.
  EXPECT_THAT(trace.Lines(1), SizeIs(1));
  EXPECT_EQ(Now(), 0);
}

TEST_F(FieldTaskTest, InviteToRideClicksThroughTheInvitation) {
  SceneOf(1).Add("战车1.bmp", 200, 700);
  SceneOf(1).AddButton("关闭.bmp", 700, 500);
  Run(InviteToRide);
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{483, 722}, Point{255, 150}, Point{377, 438},
                                           Point{702, 500}));
}

TEST_F(FieldTaskTest, AcceptCartTaskOpensTheDailyActivitiesAndTakesTheCart) {
  SceneOf(1).Add(R"(日常活动\\日常活动1.bmp)", 640, 10);
  SceneOf(1).AddButton("确定.bmp", 600, 420);
  Run(AcceptCartTask);
  // The first click lies 20 right of and 20 below the picture found at 640,10, while the status
  // texts below carry the found position itself.
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{660, 30}, Point{391, 659}, Point{349, 457},
                                           Point{600, 420}));
  EXPECT_THAT(trace.Statuses(1), ElementsAre("打出日常x640", "打出日常y10"));
}

TEST_F(FieldTaskTest, SafeReviveWithoutItsButtonReturnsAtOnce) {
  Run(SafeRevive);
  EXPECT_THAT(trace.Searches(1), ElementsAre("安全复活.bmp|安全复活1.bmp|安全复活3.bmp"));
  EXPECT_THAT(trace.Lines(1), SizeIs(1));
  EXPECT_EQ(Now(), 0);
}

TEST_F(FieldTaskTest, SafeReviveClicksTheButtonUntilItIsGone) {
  SceneOf(1).Add("安全复活3.bmp", 500, 300);
  // The button survives the first click, so a routine that clicked once without looking again
  // would fail.
  SceneOf(1).OnClick("安全复活3.bmp").Nth(2).Hide("安全复活3.bmp");
  Run(SafeRevive);
  EXPECT_THAT(trace.Lines(1, {Op::Move, Op::LeftClick}),
              ElementsAre("move 500,300", "click 500,300", "move 500,300", "click 500,300"));
  EXPECT_THAT(trace.Searches(1), SizeIs(4));  // the first look, two passes and the miss
}

TEST_F(FieldTaskTest, SafeReviveStopsWhenTheButtonNeverGoes) {
  SceneOf(1).Add("安全复活.bmp", 500, 300);
  SceneOf(1).At(3000).Do([&] { StopSlot(1); });
  Run(SafeRevive);
  EXPECT_GE(Now(), 3000);
  // The stop at 3000 ms may fall inside a pass; the upper bound leaves that pass 900 ms to finish.
  EXPECT_LE(Now(), 3900);
  EXPECT_GE(trace.Clicks(1).size(), 3u);
}

}  // namespace
}  // namespace orvo::tasks::combat
