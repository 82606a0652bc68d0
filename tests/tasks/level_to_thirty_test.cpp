// The level-30 script on a symbolic client, chapter by chapter: the opening dialogues' two ways
// out, the collector quest's five failed passes, the two passes of the bag items, the quantity
// of dragonflies bought, and stops, also in chapters that have no stop test of their own. The
// task-button thread already runs for the slot (a stand-in that only waits), so the script
// starts no second one and the trace holds the script's own steps.

#include "tasks/newchar/level_to_thirty.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "task_test.h"
#include "tasks/newchar/levelling_driver.h"
#include "tasks/newchar/task_button_thread.h"

namespace orvo::tasks::newchar {
namespace {

using namespace std::chrono_literals;

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;
using testing::Op;
using testing::Point;
using testing::TraceEvent;

#define QUEST R"(新区功能\\起号任务\\)"
constexpr const char kSetOut[] = QUEST "起号踏上征途.bmp";
constexpr const char kUnseal[] = QUEST "起号能力解封.bmp";
constexpr const char kStaffClass[] = QUEST "起号棍字.bmp";
constexpr const char kOnMyWay[] = QUEST "起号我这就去.bmp";
constexpr const char kPill[] = QUEST "经验丹.bmp";
constexpr const char kIngots[] = QUEST "元宝.bmp";
constexpr const char kDragonMagic[] = QUEST "龙之魔力.bmp";
constexpr const char kMaleFashion[] = QUEST "起号炫彩衣服男.bmp";
constexpr const char kShop[] = QUEST "起号商店商.bmp";
constexpr const char kShopDragonfly[] = QUEST R"(蜻蜓\\商会蜻蜓1.bmp)";
constexpr const char kBagDragonfly[] = QUEST R"(蜻蜓\\蜻蜓3.bmp)";
constexpr const char kBagDragonflies[] =
    QUEST R"(蜻蜓\\蜻蜓.bmp|)" QUEST R"(蜻蜓\\蜻蜓1.bmp|)" QUEST R"(蜻蜓\\蜻蜓3.bmp|)" QUEST
          R"(蜻蜓\\蜻蜓4.bmp|)";
constexpr const char kQuiz[] = QUEST "起号玉佩告答题.bmp";
#undef QUEST
constexpr Point kTaskTracker{1034, 269};
constexpr int kKeyB = 66;

// Stands in for the task-button thread: only waits, until the test's end force-ends it.
void TaskButtonStandIn(runtime::Slot& s) {
  while (true) s.Wait(1s);
}

class LevelToThirtyTest : public testing::TaskTest {
 protected:
  LevelToThirtyTest() : TaskTest(1, 1) { Start(1); }

  // A slot marked as the start button marks it, whose task-button thread already runs.
  void Start(int slot) {
    runtime::Slot s = SlotOf(slot);
    standins_.push_back(s.StartSupport(kTaskButtonSupport, TaskButtonStandIn));
    Mark(slot, "开始运行" + std::to_string(slot));
  }
  // A further slot for one case of a table.
  int NewSlot() {
    AddRows(1);
    BindWindows(1);
    const int slot = form.RowCount();
    Start(slot);
    return slot;
  }
  void Run(int slot = 1) {
    runtime::Slot s = SlotOf(slot);
    LevelToThirty(s);
  }
  // The operator's next command: chapters 1, 2 and the village loop leave at once.
  void Next(int slot) { tables.SlotStatus.Set(slot - 1, "下一点"); }
  void StopOnSearch(int slot, const std::string& pictures, int nth = 1) {
    SceneOf(slot).OnSearch(pictures).Nth(nth).Do([this, slot] { StopSlot(slot); });
  }
  // The statuses from the first `from` on.
  std::vector<std::string> StatusesFrom(int slot, const std::string& from) {
    const std::vector<std::string> all = trace.Statuses(slot);
    return {std::find(all.begin(), all.end(), from), all.end()};
  }
  // The events between the first status `from` and the first status `to` after it (or the
  // end when `to` is empty).
  std::vector<TraceEvent> Between(int slot, const std::string& from, const std::string& to = {}) {
    const std::vector<TraceEvent> all = trace.Events(slot);
    const auto is = [](const std::string& t) {
      return [t](const TraceEvent& e) { return e.op == Op::Status && e.text == t; };
    };
    const auto first = std::find_if(all.begin(), all.end(), is(from));
    const auto last = to.empty() ? all.end() : std::find_if(first, all.end(), is(to));
    return {first, last};
  }

  std::vector<runtime::ThreadHandlePtr> standins_;
};

// Chapter 1 ends when its status cell reads that the abilities were unsealed (clicked at once
// after setting out, or in a later pass after a task-tracker click), or on the next command.
// Chapter 2's first search stops the slot; chapters 1 to 4 then hand over and the village
// loop's pass head ends the script.
TEST_F(LevelToThirtyTest, TheOpeningDialoguesTwoWaysOut) {
  struct Case {
    const char* name;
    bool set_out;       // 踏上征途 shows, and clicking it brings up 能力解封
    bool unseal_later;  // 能力解封 shows after the first task-tracker click
    bool next;
    std::vector<std::string> statuses;
  } cases[] = {
      {"set out and unsealed",
       true,
       false,
       false,
       {"已经点击踏上征途", "已经点击能力解封", "进入执行完判断逻辑，退出程序", "停止"}},
      {"unsealed after a tracker click",
       false,
       true,
       false,
       {"能力|踏上循环已经退出", "已经点击能力解封", "进入执行完判断逻辑，退出程序", "停止"}},
      {"next", false, false, true, {"棍子选择循环退出", "没找到我这就去图片哦"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int slot = NewSlot();
    testing::Scene& screen = SceneOf(slot);
    if (c.set_out) {
      screen.Add(kSetOut, 500, 400);
      screen.OnClick(kSetOut).Nth(2).Hide(kSetOut).Show(kUnseal);
    }
    screen.AddButton(kUnseal, 600, 450).Hidden();
    if (c.unseal_later) screen.OnClickIn({1030, 265, 1040, 275}).Nth(1).Show(kUnseal);
    if (c.next) {
      Next(slot);
      StopOnSearch(slot, kOnMyWay, 2);  // the collector quest's second pass
    } else {
      StopOnSearch(slot, kStaffClass);
    }
    Run(slot);

    std::vector<std::string> statuses = trace.Statuses(slot);
    if (c.next) statuses.resize(std::min<std::size_t>(statuses.size(), 2));
    EXPECT_THAT(statuses, ElementsAreArray(c.statuses)) << trace.Dump();
    // Every search of the chapter is over its region.
    for (const TraceEvent& e : trace.Of(Op::Find, slot)) {
      if (e.text != kSetOut && e.text != kUnseal) continue;
      EXPECT_EQ(e.region.x1, 396);
      EXPECT_EQ(e.region.y2, 610);
    }
  }
}

// The collector quest's button never shows: five passes, each saying so, then w3000 and the
// confirm buttons; then the double tracker click.
TEST_F(LevelToThirtyTest, TheCollectorQuestGivesUpAfterFivePasses) {
  Next(1);
  StopOnSearch(1, kPill);  // chapter 4
  Run();
  const std::vector<TraceEvent> events = Between(1, "没找到我这就去图片哦", "停止");
  int passes = 0;
  for (auto e = events.begin(); e != events.end(); ++e) {
    if (e->op != Op::Status) continue;
    ++passes;
    ASSERT_NE(e + 1, events.end());
    EXPECT_EQ((e + 1)->op, Op::Find);
    EXPECT_EQ((e + 1)->at_ms - e->at_ms, 3000);  // then the confirm buttons
  }
  EXPECT_EQ(passes, 5) << trace.Dump();
  std::vector<Point> tracker;
  for (const TraceEvent& e : events)
    if (e.op == Op::LeftClick) tracker.push_back(e.point);
  EXPECT_THAT(tracker, ElementsAre(kTaskTracker, kTaskTracker));
}

// Both bag items are used in the first pass; the chapter still makes its second pass (the bag
// key twice). A stop there is looked at only by the fashion chapter, which ends the script.
TEST_F(LevelToThirtyTest, TheBagItemsTakeTwoPassesAndTheFashionChapterEndsAStoppedScript) {
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped in the bag items" : "running");
    const int slot = NewSlot();
    Next(slot);
    testing::Scene& screen = SceneOf(slot);
    screen.Add(kIngots, 400, 300);
    screen.Add(kDragonMagic, 450, 300);
    screen.OnRightClick(kIngots).HideClicked();
    screen.OnRightClick(kDragonMagic).HideClicked();
    if (stopped)
      StopOnSearch(slot, kIngots);
    else
      StopOnSearch(slot, kMaleFashion);
    Run(slot);

    const std::vector<TraceEvent> bag = Between(slot, "跳出来清源村任务循环咯");
    int keys = 0, ingot_searches = 0;
    std::int64_t ingots_at = -1;
    for (const TraceEvent& e : bag) {
      if (e.op == Op::KeyPress && e.key == kKeyB) ++keys;
      if (e.op == Op::Find && e.text == kIngots) {
        ++ingot_searches;
        if (ingots_at < 0) ingots_at = e.at_ms;
      }
    }
    EXPECT_EQ(ingot_searches, 2) << trace.Dump();
    EXPECT_THAT(trace.RightClicks(slot), ElementsAre(Point{400, 300}, Point{450, 300}));
    if (stopped) {
      EXPECT_EQ(keys, 2);  // the fashion chapter opens no bag
      EXPECT_THAT(trace.Searches(slot), Not(Contains(kMaleFashion)));
      EXPECT_EQ(trace.Statuses(slot).back(), "停止");
    } else {
      EXPECT_THAT(StatusesFrom(slot, "已经吃完元宝"),
                  ElementsAre("已经吃完元宝", "已经装备龙之魔力", "准备进行穿时装程序", "停止"));
    }
  }
}

// The shop: the quantity typed is 222, then Enter; the dragonfly chapter's search then stops the
// slot: the script ends at the head of its next pass (that chapter has no stop test of its own),
// and the driver still writes its closing text.
TEST_F(LevelToThirtyTest, BuysTwoHundredAndTwentyTwoDragonfliesAndEndsOnAStopWhileWaitingForOne) {
  Next(1);
  testing::Scene& screen = SceneOf(1);
  screen.Add(kShop, 400, 300);
  screen.Add(kShopDragonfly, 500, 300).Hidden();
  screen.OnClick(kShop).Show(kShopDragonfly);
  StopOnSearch(1, kBagDragonflies);
  form.SetText("组合框5", "到30级");
  runtime::Slot s = SlotOf(1);
  LevellingDriver(s);

  const std::vector<TraceEvent> shop = Between(1, "进入商店", "已换222个蜻蜓");
  std::vector<int> keys;
  for (const TraceEvent& e : shop)
    if (e.op == Op::KeyPress) keys.push_back(e.key);
  EXPECT_THAT(keys, ElementsAre(50, 50, 50, 13)) << trace.Dump();
  EXPECT_THAT(StatusesFrom(1, "进入商店"),
              ElementsAre("进入商店", "已换222个蜻蜓", "停止", "已经全部到30级了呢"));
  const std::vector<std::string> searches = trace.Searches(1);
  EXPECT_EQ(std::count(searches.begin(), searches.end(), kBagDragonflies), 1);
  EXPECT_THAT(searches, Not(Contains(kQuiz)));
}

// The dragonfly shows in the bag: it is picked up and dropped on the item bar, and the village
// trials follow (stopped at their first question here: the driver's text still follows).
TEST_F(LevelToThirtyTest, TheDragonflyGoesOntoTheItemBarThenTheTrials) {
  Next(1);
  SceneOf(1).Add(kBagDragonfly, 700, 500);
  StopOnSearch(1, kQuiz);
  form.SetText("组合框5", "到30级");
  runtime::Slot s = SlotOf(1);
  LevellingDriver(s);
  EXPECT_THAT(StatusesFrom(1, "b蜻蜓X=700b蜻蜓Y=500"),
              ElementsAre("b蜻蜓X=700b蜻蜓Y=500", "进入答题测试阶段", "停止", "已经全部到30级了呢"))
      << trace.Dump();
  const std::vector<TraceEvent> drop = Between(1, "b蜻蜓X=700b蜻蜓Y=500", "进入答题测试阶段");
  std::vector<std::string> lines;
  for (const TraceEvent& e : drop)
    if (e.op == Op::Move || e.op == Op::LeftClick) lines.push_back(e.Line());
  ASSERT_GE(lines.size(), 5u);
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              ElementsAre("move 700,500", "click 700,500", "move 170,722", "move 170,722",
                          "click 170,722"));
}

// The script starts no second task-button thread while one runs for the slot (a second 到30级
// press), and the one it finds keeps running after the script.
TEST_F(LevelToThirtyTest, LeavesTheRunningTaskButtonThreadAlone) {
  StopOnSearch(1, kStaffClass);
  SceneOf(1).AddButton(kUnseal, 600, 450);
  Run();
  EXPECT_EQ(tables.WorkerThreads.Count(), 1u);
  EXPECT_THAT(trace.Statuses(1), Not(Contains("窗口1调用接受完成任务线程")));
  EXPECT_THAT(tables.WorkerThreads.Snapshot(), ElementsAre(standins_.front()));
  EXPECT_FALSE(standins_.front()->finished());
}

}  // namespace
}  // namespace orvo::tasks::newchar
