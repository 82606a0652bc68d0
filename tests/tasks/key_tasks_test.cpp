#include "tasks/combat/key_tasks.h"

#include "task_test.h"

namespace orvo::tasks::combat {
namespace {

using runtime::Point;
using testing::Scene;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Each;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using testing::Op;

class KeyTaskTest : public testing::TaskTest {
 protected:
  KeyTaskTest() : TaskTest(2, 2) {
    Mark(1, "开始运行1");
    Mark(2, "开始运行1");
  }
  // The key operations of a slot, as trace lines.
  std::vector<std::string> KeyLines(int slot) {
    return trace.Lines(slot, {Op::KeyPress, Op::KeyDown, Op::KeyUp});
  }
};

TEST_F(KeyTaskTest, EachTextPressesItsKeyOnceOrNothing) {
  const struct {
    const char* text;
    std::vector<int> keys;
    const char* cell;
  } cases[] = {
      {"1键", {49}, "已经按1了"},
      {"2键", {50}, "已经按2了"},
      {"F1键", {112}, "已经按F1了"},
      {"F2键", {113}, "已经按F2了"},
      {"F3键", {}, "开始运行1"},   // in the list, does nothing
      {"1键 ", {}, "开始运行1"},   // typed with a trailing blank: in no row
      {"按1", {}, "开始运行1"},
  };
  for (const auto& c : cases) {
    trace.Clear();
    Mark(1, "开始运行1");
    form.SetText("组合框10", c.text);
    const std::int64_t before = Now();
    runtime::Slot s = SlotOf(1);
    RunKeyTask(s);
    EXPECT_EQ(trace.Keys(1), c.keys) << c.text;
    EXPECT_EQ(Cell(1), c.cell) << c.text;
    if (c.keys.empty()) {
      EXPECT_EQ(Now(), before) << c.text;
      EXPECT_THAT(trace.Statuses(1), IsEmpty()) << c.text;
    } else {
      // A wait of 200–800 ms before the key and after it, then the text.
      const auto key = trace.Of(Op::KeyPress, 1).at(0);
      EXPECT_GE(key.at_ms - before, 200) << c.text;
      EXPECT_LE(key.at_ms - before, 800) << c.text;
      EXPECT_GE(Now() - key.at_ms, 200) << c.text;
      EXPECT_LE(Now() - key.at_ms, 800) << c.text;
      EXPECT_THAT(trace.Statuses(1), ElementsAre(c.cell)) << c.text;
    }
    EXPECT_THAT(trace.Events(2), IsEmpty()) << c.text;
  }
}

TEST_F(KeyTaskTest, EveryItemOfTheListIsCoveredAbove) {
  EXPECT_THAT(form.Find("组合框10")->items,
              ElementsAre("1键", "2键", "无限按A", "F1键", "F2键", "F3键", "无限按TAB"));
}

TEST_F(KeyTaskTest, TheDoneTextIsWrittenAlsoForAStoppedSlot) {
  StopSlot(1);
  form.SetText("组合框10", "F2键");
  runtime::Slot s = SlotOf(1);
  RunKeyTask(s);
  EXPECT_EQ(trace.Keys(1), std::vector<int>{113});
  EXPECT_EQ(Cell(1), "已经按F2了");
  EXPECT_EQ(Mirror(1), "停止");
}

TEST_F(KeyTaskTest, EndlessTabRunsUntilTheStop) {
  SceneOf(1).At(5000).Do([&] { StopSlot(1); });
  form.SetText("组合框10", "无限按TAB");
  runtime::Slot s = SlotOf(1);
  RunKeyTask(s);
  const auto tabs = trace.Of(Op::KeyPress, 1);
  EXPECT_THAT(trace.Keys(1), Each(9));
  // Every pass takes 400–1600 ms; the pass running at the stop is the last.
  EXPECT_GE(tabs.size(), 4u);
  EXPECT_LE(tabs.size(), 13u);
  EXPECT_LE(tabs.back().at_ms, 5800);
  EXPECT_GE(Now(), 5000);
  EXPECT_LE(Now(), 6600);
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止"));  // no text of its own
}

TEST_F(KeyTaskTest, EndlessAStartsOneKeyThreadAndTheWorkerEndsAtOnce) {
  form.SetText("组合框10", "无限按A");
  runtime::Slot s = SlotOf(1);
  RunKeyTask(s);
  EXPECT_EQ(Now(), 0);
  ASSERT_EQ(tables.WorkerThreads.Count(), 1u);
  EXPECT_TRUE(tables.SupportThreads.Running(1, kHoldASupport));
  // A second press while it runs starts no second key thread for the slot.
  RunKeyTask(s);
  EXPECT_EQ(tables.WorkerThreads.Count(), 1u);

  const runtime::ThreadHandlePtr keys = tables.WorkerThreads.At(0);
  SceneOf(1).At(3000).Do([&] { StopSlot(1); });
  RunUntilFinished(keys);
  EXPECT_EQ(Cell(1), "退出无线按A");
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止", "退出无线按A"));
}

TEST_F(KeyTaskTest, EndlessAHoldsTwoDownEveryPassAndNeverReleasesIt) {
  SceneOf(1).At(4000).Do([&] { StopSlot(1); });
  runtime::Slot s = SlotOf(1);
  HoldAUntilStopped(s);
  const std::vector<std::string> keys = KeyLines(1);
  ASSERT_GE(keys.size(), 8u);
  // A down, A up, "2" down … and after the stop one last A down and up.
  for (std::size_t i = 0; i + 2 < keys.size(); i += 3) {
    EXPECT_EQ(keys[i], "keydown 65") << i;
    EXPECT_EQ(keys[i + 1], "keyup 65") << i;
    EXPECT_EQ(keys[i + 2], "keydown 50") << i;
  }
  EXPECT_EQ(keys.size() % 3, 2u);
  EXPECT_EQ(keys[keys.size() - 2], "keydown 65");
  EXPECT_EQ(keys.back(), "keyup 65");
  EXPECT_THAT(trace.Of(Op::KeyPress, 1), IsEmpty());
  const auto exit = trace.Of(Op::Status, 1).back();
  EXPECT_EQ(exit.text, "退出无线按A");
  EXPECT_EQ(Now() - exit.at_ms, 1000);
}

TEST_F(KeyTaskTest, AStopBetweenTheTestAndTheNextPassLetsOneMoreARun) {
  // The stop lands right after the second "2": the pass then running has passed its test.
  SceneOf(1).OnKey(50).Nth(2).Do([&] { StopSlot(1); });
  runtime::Slot s = SlotOf(1);
  HoldAUntilStopped(s);
  EXPECT_THAT(KeyLines(1), ElementsAre("keydown 65", "keyup 65", "keydown 50",  //
                                       "keydown 65", "keyup 65", "keydown 50",  //
                                       "keydown 65", "keyup 65"));
  EXPECT_EQ(Cell(1), "退出无线按A");
}

TEST_F(KeyTaskTest, AForcedEndOfTheKeyThreadReleasesA) {
  form.SetText("组合框10", "无限按A");
  runtime::Slot s = SlotOf(1);
  RunKeyTask(s);
  const runtime::ThreadHandlePtr keys = tables.WorkerThreads.At(0);
  // The stop button ends the key thread while it holds A down the second time.
  SceneOf(1).OnKey(65).Nth(2).Do([&] { keys->ForceEnd(); });
  RunUntilFinished(keys);
  EXPECT_THAT(KeyLines(1), ElementsAre("keydown 65", "keyup 65", "keydown 50",  //
                                       "keydown 65", "keyup 65"));
  EXPECT_THAT(trace.Statuses(1), IsEmpty());
}

// A new 一键登录 unbinds every slot's object at its start; the stop pressed during that login
// still brings A up in the window it went down in.
TEST_F(KeyTaskTest, AKeyThreadEndedDuringANewLoginStillReleasesA) {
  form.SetText("组合框10", "无限按A");
  runtime::Slot s = SlotOf(1);
  RunKeyTask(s);
  const runtime::ThreadHandlePtr keys = tables.WorkerThreads.At(0);
  SceneOf(1).OnKey(65).Nth(2).Do([&] {
    tables.Plugin(1).Unbind();
    keys->ForceEnd();
  });
  RunUntilFinished(keys);
  EXPECT_THAT(KeyLines(1), ElementsAre("keydown 65", "keyup 65", "keydown 50",  //
                                       "keydown 65", "keyup 65"));
}

}  // namespace
}  // namespace orvo::tasks::combat
