#include "runtime/screen_actions.h"

#include "runtime/stop_protocol.h"
#include "runtime/thread.h"
#include "support/script_test.h"
#include "text/text.h"

namespace orvo::runtime {
namespace {

using ::testing::AllOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::Ge;
using ::testing::IsEmpty;
using ::testing::Le;
using testing::Op;
using ::testing::SizeIs;

class ScreenActionsTest : public testing::ScriptTest {
 protected:
  ScreenActionsTest() { AddRows(3); }

  Slot slot1 = SlotOf(1);
  Slot slot2 = SlotOf(2);
};

TEST_F(ScreenActionsTest, ClickShapesMoveTwiceThenClickWithinThreeRandomPauses) {
  struct Case {
    void (Slot::*action)(int, int) const;
    const char* click;
  } cases[] = {{&Slot::Click, "click 120,340"},
               {&Slot::RightClick, "rclick 120,340"},
               {&Slot::DoubleClick, "dclick 120,340"}};
  for (const Case& c : cases) {
    trace.Clear();
    const std::int64_t before = Now();
    (slot1.*c.action)(120, 340);
    const std::int64_t took = Now() - before;
    EXPECT_GE(took, 300) << c.click;
    EXPECT_LE(took, 900) << c.click;
    EXPECT_THAT(trace.Lines(1), ElementsAre("move 120,340", "move 120,340", c.click));
  }
}

TEST_F(ScreenActionsTest, ClickNeutralSpotParksTheMouse) {
  ClickNeutralSpot(slot2);
  EXPECT_THAT(trace.Lines(2), ElementsAre("move 683,193"));
  EXPECT_THAT(trace.Events(1), IsEmpty());  // only the slot's own plugin is used
}

TEST_F(ScreenActionsTest, ClickConfirmButtonsClicksEachButtonOncePerPass) {
  SceneOf(1).AddButton("确定.bmp", 500, 400);
  SceneOf(1).AddButton("使用.bmp", 600, 500);
  ClickConfirmButtons(slot1);
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{500, 400}, Point{600, 500}));
  const auto searches = trace.Of(Op::Find, 1);
  ASSERT_THAT(searches, SizeIs(3)) << trace.Dump();  // the third finds none
  EXPECT_EQ(searches[2].result, plugin::kNotFound);
  EXPECT_THAT(searches, Each(AllOf(Field(&testing::TraceEvent::similarity, 0.8),
                                   Field(&testing::TraceEvent::text, kConfirmList))));
  EXPECT_EQ(searches[0].region.x1, 3);
  EXPECT_EQ(searches[0].region.y2, 795);
}

TEST_F(ScreenActionsTest, ClickConfirmButtonsReturnsAtOnceWhenNoneShows) {
  ClickConfirmButtons(slot1);
  EXPECT_THAT(trace.Searches(1), SizeIs(1));
  EXPECT_EQ(Now(), 0);
}

TEST_F(ScreenActionsTest, ClosePopupsClicksTwoPixelsRightThenParksTheMouse) {
  SceneOf(1).AddButton("关闭.bmp", 400, 300);
  SceneOf(1).AddButton("叉号段位地图.bmp", 900, 100);  // only in the long list
  ClosePopups(slot1);
  EXPECT_THAT(trace.Lines(1, {Op::Move, Op::LeftClick}),
              ElementsAre("move 402,300", "move 402,300", "click 402,300", "move 683,193",
                          "move 902,100", "move 902,100", "click 902,100", "move 683,193"));
  EXPECT_THAT(trace.Searches(1), Each(kLongCloseList));
  EXPECT_EQ(trace.Of(Op::Find, 1).front().region.y1, -10);
}

TEST_F(ScreenActionsTest, TheCloseListKeepsItsEmptyEntry) {
  const auto names = text::Split(kCloseList, "|");
  ASSERT_THAT(names, SizeIs(35));
  EXPECT_EQ(names[8], "叉号.bmp");
  EXPECT_EQ(names[9], "");
  EXPECT_EQ(kLongCloseList, std::string(kCloseList) + "|叉号段位地图.bmp");
  // So the names after it are found at their own index.
  SceneOf(1).AddButton("红叉号1.bmp", 400, 300);
  ClosePopups(slot1);
  EXPECT_EQ(trace.Of(Op::Find, 1).front().result, "10|400|300");
}

TEST_F(ScreenActionsTest, OpenBigMapReturnsAtOnceWhenTheMapIsShown) {
  SceneOf(1).Add("地图显.bmp", 1200, 100);
  OpenBigMap(slot1);
  EXPECT_THAT(trace.Keys(1), IsEmpty());
  EXPECT_THAT(trace.Searches(1), ElementsAre(kBigMapShown));
  EXPECT_EQ(Now(), 0);
}

TEST_F(ScreenActionsTest, OpenBigMapPressesMUntilTheMapShows) {
  SceneOf(1).Add("地图显.bmp", 1200, 100).Hidden();
  SceneOf(1).OnKey(kKeyM).Nth(2).Show("地图显.bmp");
  OpenBigMap(slot1);
  EXPECT_THAT(trace.Keys(1), ElementsAre(77, 77));
}

TEST_F(ScreenActionsTest, OpenBigMapStopsAtAClosablePanelOrAStop) {
  SceneOf(1).OnKey(kKeyM).Do([this] { SceneOf(1).Add("关闭.bmp", 500, 300); });
  OpenBigMap(slot1);
  EXPECT_THAT(trace.Keys(1), ElementsAre(77));

  trace.Clear();
  StopSlot(2);
  OpenBigMap(slot2);  // the stop is tested only after the first M
  EXPECT_THAT(trace.Keys(2), ElementsAre(77));
}

TEST_F(ScreenActionsTest, OpenDragonflyRightClicksTheItemUntilThePanelShows) {
  SceneOf(1).Add("蜻蜓1.bmp", 300, 700);
  SceneOf(1).Add("a11.bmp", 400, 300).Hidden();
  SceneOf(1).OnRightClick("蜻蜓1.bmp").After(200).Show("a11.bmp");
  OpenDragonfly(slot1);
  EXPECT_THAT(trace.RightClicks(1), ElementsAre(Point{300, 700}));
  EXPECT_EQ(trace.Moves(1).back(), (Point{204, 199}));
  EXPECT_THAT(trace.Statuses(1), IsEmpty());
}

TEST_F(ScreenActionsTest, OpenDragonflyWithoutTheItemReportsItUntilStopped) {
  SceneOf(1).OnSearch(kDragonflyItem).Nth(3).Do([this] { StopSlot(1); });
  OpenDragonfly(slot1);
  EXPECT_THAT(trace.Statuses(1),
              ElementsAre(kNoDragonflyText, kNoDragonflyText, "停止", kNoDragonflyText));
  EXPECT_THAT(trace.Searches(1), SizeIs(6));  // no search after the stop
}

TEST_F(ScreenActionsTest, OpenDragonflyOnAStoppedSlotReturnsWithoutASearch) {
  StopSlot(1);
  trace.Clear();
  OpenDragonfly(slot1);
  EXPECT_THAT(trace.Events(1), IsEmpty());
}

TEST_F(ScreenActionsTest, AForcedEndStopsAWorkerSpinningWithoutWaitsAtItsNextPluginCall) {
  auto worker = StartThread([this](int) { OpenDragonfly(slot1); }, 1);  // no dragonfly: it never waits
  while (trace.Statuses(1).empty()) std::this_thread::yield();
  worker->ForceEnd();
  worker->WaitUntilFinished();
  EXPECT_EQ(Now(), 0);
  EXPECT_FALSE(slot1.Stopped());
}

TEST_F(ScreenActionsTest, ConfirmDragonflyConfirmsUntilTheConfirmationIsGone) {
  SceneOf(1).Add("蜻蜓确定2.bmp", 500, 400);
  SceneOf(1).AddButton("确定.bmp", 520, 450);
  SceneOf(1).OnClick("确定.bmp").Hide("蜻蜓确定2.bmp");
  ConfirmDragonfly(slot1);
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{520, 450}));
  EXPECT_THAT(trace.Searches(1),
              ElementsAre(kDragonflyConfirm, kConfirmList, kConfirmList, kDragonflyConfirm));
}

TEST_F(ScreenActionsTest, ConfirmDragonflyEndsAtAStopWhileTheConfirmationStays) {
  // No confirm button matches, so the confirmation never goes; a capture worker is never
  // force-ended, so only the stop can end the loop. A stopped slot still makes its first pass,
  // which confirms a teleport it has begun. (The hide keeps a faulty loop finite.)
  for (int slot : {1, 2}) {
    SceneOf(slot).Add("蜻蜓确定.bmp", 500, 400);
    SceneOf(slot).OnSearch(kDragonflyConfirm).Nth(20).Hide("蜻蜓确定.bmp");
  }
  SceneOf(1).OnSearch(kDragonflyConfirm).Nth(2).Do([this] { StopSlot(1); });
  StopSlot(2);
  trace.Clear();
  ConfirmDragonfly(slot1);
  ConfirmDragonfly(slot2);
  EXPECT_THAT(trace.Searches(1),
              ElementsAre(kDragonflyConfirm, kConfirmList, kDragonflyConfirm, kConfirmList));
  EXPECT_THAT(trace.Searches(2), ElementsAre(kDragonflyConfirm, kConfirmList));
  EXPECT_EQ(Cell(1), "停止");
}

TEST_F(ScreenActionsTest, TheClearingLoopsEndAtAStopWhileAButtonStays) {
  // A button that its click does not remove, on a slot reached only through its mirror (as a
  // capture worker is): only the stop can end the loop. A stopped slot still makes its first
  // pass, as the closing steps of many scripts need. (The hide keeps a faulty loop finite.)
  struct Case {
    const char* name;
    const char* sprite;
    std::string list;
    void (*clear)(Slot&);
    int stopped_on_the_way, stopped_before;  // the two slots of the case
  } cases[] = {
      {"ClickConfirmButtons", "使用.bmp", kConfirmList, ClickConfirmButtons, 1, 2},
      {"ClosePopups", "叉号.bmp", kLongCloseList, ClosePopups, 3, 4},
  };
  AddRows(1);  // a fourth slot
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int on_the_way = c.stopped_on_the_way, before = c.stopped_before;
    for (int slot : {on_the_way, before}) {
      SceneOf(slot).Add(c.sprite, 500, 400);
      SceneOf(slot).OnSearch(c.list).Nth(20).Hide(c.sprite);
      WriteStatusAndMirror(context, slot, "开始运行");
    }
    SceneOf(on_the_way).OnSearch(c.list).Nth(2).Do([this, on_the_way] { StopSlot(on_the_way); });
    StopSlot(before);
    Slot first = SlotOf(on_the_way), second = SlotOf(before);
    c.clear(first);
    c.clear(second);
    EXPECT_THAT(trace.Searches(on_the_way), ElementsAre(c.list, c.list));
    EXPECT_THAT(trace.Searches(before), ElementsAre(c.list));
    EXPECT_THAT(trace.Of(Op::LeftClick, before), ::testing::SizeIs(1));
  }
}

TEST_F(ScreenActionsTest, ReviveIfDeadClicksOneReviveButtonWithOneSearch) {
  SceneOf(1).Add("复活.bmp", 600, 400);
  SceneOf(1).Add("fh.bmp", 700, 400);
  ReviveIfDead(slot1);
  EXPECT_THAT(trace.Lines(1, {Op::Move, Op::LeftClick}),
              ElementsAre("move 700,400", "click 700,400"));
  EXPECT_THAT(trace.Searches(1), ElementsAre(kReviveList));

  ReviveIfDead(slot2);
  EXPECT_THAT(trace.Lines(2), ElementsAre("find " + std::string(kReviveList) + " -> -1|-1|-1"));
}

TEST_F(ScreenActionsTest, ReviveUntilStoppedOnAStoppedSlotReturnsWithoutASearch) {
  StopSlot(1);
  trace.Clear();
  ReviveUntilStopped(slot1);
  EXPECT_THAT(trace.Events(1), IsEmpty());
  EXPECT_EQ(Now(), 0);
}

TEST_F(ScreenActionsTest, ReviveUntilStoppedKeepsRevivingUntilTheStop) {
  SceneOf(1).AddButton("原地康复下面.bmp", 600, 400);
  SceneOf(1).At(1500).Show("原地康复下面.bmp");  // dies again
  SceneOf(1).At(5000).Do([this] { StopSlot(1); });
  ReviveUntilStopped(slot1);
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{600, 400}, Point{600, 400}));
  EXPECT_GE(Now(), 5000);
  EXPECT_LE(Now(), 5000 + 1000 + 300);  // at most two long pauses and one revive later
}

TEST_F(ScreenActionsTest, OpenDailyActivitiesClicksBesideTheIconAndReportsWhere) {
  SceneOf(1).Add(R"(日常活动\\日常活动1.bmp)", 640, 10);
  OpenDailyActivities(slot1);
  EXPECT_THAT(trace.Lines(1, {Op::Move, Op::LeftClick, Op::Status}),
              ElementsAre("move 660,30", "status 打出日常x640", "status 打出日常y10", "move 660,30",
                          "move 660,30", "click 660,30"));
  EXPECT_EQ(Cell(1), "打出日常y10");
  const auto statuses = trace.Of(Op::Status, 1);
  EXPECT_EQ(statuses[1].at_ms - statuses[0].at_ms, 500);
  const auto icon = trace.Of(Op::Find, 1).back();
  EXPECT_EQ(icon.text, kDailyActivitiesIcon);
  EXPECT_EQ(icon.delta, "505050");
}

TEST_F(ScreenActionsTest, OpenDailyActivitiesClosesPopupsFirst) {
  SceneOf(1).AddButton("取消.bmp", 400, 300);
  SceneOf(1).Add(R"(日常活动\\日常活动.bmp)", 700, 20);
  OpenDailyActivities(slot1);
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{402, 300}, Point{720, 40}));
}

// The icon's place is a progress text: a stop that comes after the loop's test keeps the cell's
// "停止" (the click the pass has come to still goes).
TEST_F(ScreenActionsTest, OpenDailyActivitiesWritesWhereOnlyWhileNotStopped) {
  SceneOf(1).Add(R"(日常活动\\日常活动1.bmp)", 640, 10);
  SceneOf(1).OnSearch(kDailyActivitiesIcon).Once().Do([this] { StopSlot(1); });
  OpenDailyActivities(slot1);
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止"));
  EXPECT_EQ(Cell(1), "停止");
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{660, 30}));
}

TEST_F(ScreenActionsTest, OpenDailyActivitiesReturnsWhenStopped) {
  SceneOf(1).OnSearch(kDailyActivitiesIcon).Nth(2).Do([this] { StopSlot(1); });
  OpenDailyActivities(slot1);
  EXPECT_THAT(trace.Clicks(1), IsEmpty());
  EXPECT_EQ(Cell(1), "停止");
}

}  // namespace
}  // namespace orvo::runtime
