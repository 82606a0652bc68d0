#include "tasks/combat/card_route.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "task_test.h"

namespace orvo::tasks::combat {
namespace {

using runtime::Point;
using testing::Scene;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::Op;

class CardRouteTest : public testing::TaskTest {
 protected:
  CardRouteTest() : TaskTest(3, 3) {
    for (int slot = 1; slot <= 3; ++slot) {
      Mark(slot, "运行中");
      // The big map opens at the first look.
      SceneOf(slot).Add("地图显.bmp", 1200, 50);
    }
    // The workers of the last start press, one per row.
    for (int slot = 1; slot <= 3; ++slot) tables.WorkerThreads.Append(Finished(slot));
  }
  runtime::ThreadHandlePtr Finished(int slot) {
    const runtime::ThreadHandlePtr done = runtime::StartThread([](int) {}, slot);
    done->WaitUntilFinished();
    return done;
  }
  void Play(int card) {
    runtime::Slot s = SlotOf(1);
    PlayCardPoint(s, 1154, 636, card);
  }
  // Another thread signalling the next point to slot 1.
  void SignalOne() { SlotOf(2).Other(1).SetMirror("下一点"); }
  // The statuses of slot 1 after the card's "n点等车".
  std::vector<std::string> CardStatuses() {
    std::vector<std::string> all = trace.Statuses(1);
    EXPECT_FALSE(all.empty());
    if (!all.empty()) all.erase(all.begin());
    return all;
  }
};

TEST_F(CardRouteTest, WalksToThePointAndWaits) {
  SceneOf(1).Add("jc3", 1100, 520);
  Play(2);
  EXPECT_EQ(trace.Statuses(1).front(), "2点等车");
  const auto clicks = trace.Clicks(1);
  ASSERT_GE(clicks.size(), 3u);
  EXPECT_THAT(std::vector<Point>(clicks.begin(), clicks.begin() + 3),
              ElementsAre(Point{640, 397}, Point{640, 397}, Point{1154, 636}));
}

// Where the next-point signal arrives, and what the card shows after "2点等车".
struct SignalCase {
  const char* when;
  // Given slot 1's scene and a way for another thread to signal slot 1.
  void (*arrange)(testing::Scene&, const std::function<void()>& signal);
  std::vector<std::string> statuses;
};

class NextPointSignalTest : public CardRouteTest,
                            public ::testing::WithParamInterface<SignalCase> {};

TEST_P(NextPointSignalTest, IsSeenAtEachOfItsChecks) {
  GetParam().arrange(SceneOf(1), [this] { SignalOne(); });
  // A missed signal would leave the card playing until this stop.
  SceneOf(1).At(60000).Do([&] { StopSlot(1); });
  Play(2);
  EXPECT_THAT(CardStatuses(), ElementsAreArray(GetParam().statuses)) << trace.Dump();
  EXPECT_EQ(Mirror(1), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Checks, NextPointSignalTest,
    ::testing::Values(
        SignalCase{"before the pass (2.2)", [](testing::Scene&, const std::function<void()>& signal) { signal(); },
                   {"手动停止识别打卡", "自动打卡程序关闭"}},
        // Between the check and the pass's acknowledgement: the "1" must not swallow it.
        SignalCase{"after the check (2.5)",
                   [](testing::Scene& scene, const std::function<void()>& signal) {
                     scene.OnSearch("复活.bmp").Once().Do(signal);
                   },
                   {"修为识别中", "跳到3点", "自动打卡程序关闭"}},
        SignalCase{"while the scissors are looked for (2.8)",
                   [](testing::Scene& scene, const std::function<void()>& signal) {
                     scene.OnSearch("剪刀.bmp|剪刀2.bmp|cq.bmp").Once().Do(signal);
                   },
                   {"修为识别中", "程序跳过修为处", "剪刀识别中", "跳到3点", "自动打卡程序关闭"}}));

TEST_F(CardRouteTest, TheSignalIsRelayedToEveryWorkerRowStillHoldingIt) {
  SignalOne();
  SlotOf(2).SetMirror("下一点");  // signalled, not taken yet
  SlotOf(3).SetMirror("1");       // taken already
  Play(2);
  EXPECT_THAT(trace.Statuses(2), ElementsAre("跳到3点"));
  EXPECT_THAT(trace.Statuses(3), IsEmpty());
  EXPECT_EQ(Mirror(2), "下一点");  // its own routine takes it
  EXPECT_EQ(Cell(1), "自动打卡程序关闭");
}

// Support threads add their handles to the workers' list too: the relay still walks only the
// roster's rows, one pause each, and so leaves the card within a few pauses.
TEST_F(CardRouteTest, TheRelayWalksTheRosterOnlyWhateverTheWorkersList) {
  for (int extra = 0; extra < 17; ++extra) tables.WorkerThreads.Append(Finished(1));
  SignalOne();
  SlotOf(2).SetMirror("下一点");
  Play(2);
  const auto at = [&](int slot, const std::string& text) {
    for (const testing::TraceEvent& e : trace.Of(Op::Status, slot))
      if (e.text == text) return e.at_ms;
    ADD_FAILURE() << "no " << text << " in row " << slot;
    return std::int64_t{0};
  };
  // Row 2's pause, row 3's and the card's own: at most 3 × 300 ms (20 rows would take 2 000).
  EXPECT_LE(at(1, "手动停止识别打卡") - at(2, "跳到3点"), 900);
}

TEST_F(CardRouteTest, EachPassAcknowledgesButNeverOverAStop) {
  std::string before_stop;
  SceneOf(1).At(19999).Do([&] { before_stop = Mirror(1); });
  SceneOf(1).At(20000).Do([&] { StopSlot(1); });
  Play(1);
  EXPECT_EQ(before_stop, "1");
  EXPECT_EQ(Mirror(1), "停止");
  EXPECT_THAT(trace.Statuses(1), Not(Contains("自动打卡程序关闭")));
}

TEST_F(CardRouteTest, TheCheckTextEndsTheCardUnplayed) {
  SceneOf(1).Add("检测1", 1100, 600);
  Play(3);
  EXPECT_THAT(CardStatuses(), ElementsAre("修为识别中", "3卡未进行猜拳", "自动打卡程序关闭"));
  const auto texts = trace.Of(Op::FindText, 1);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].text, "jc|jc1|jc3|检测|检测1");
  EXPECT_EQ(texts[0].delta,
            "00ff46-000000|00ff00-000000|da70d6-000000|00ff46-000000|da70d6-000000");
}

class ScissorsTest : public CardRouteTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScissorsTest, RevivesThenPlaysTheScissorsWhileTheDialogIsUp) {
  const bool scissors_stay = GetParam();  // still there at the second look
  Scene& scene = SceneOf(1);
  scene.Add("复活.bmp", 600, 300);
  scene.Add("剪刀2.bmp", 700, 500);
  if (!scissors_stay) scene.OnSearch("剪刀.bmp|剪刀2.bmp|cq.bmp").Once().Hide("剪刀2.bmp");
  // One pass, then the stop: no closing text.
  scene.OnSearch("剪刀.bmp|剪刀2.bmp|cq.bmp").Once().Do([&] { StopSlot(1); });
  Play(2);
  EXPECT_THAT(CardStatuses(), ElementsAre("程序执行到复活处", "修为识别中", "程序跳过修为处", "停止",
                                          "剪刀识别中", "进入剪刀识别", "已经点击剪刀"));
  std::vector<Point> clicks = trace.Clicks(1);
  clicks.erase(clicks.begin(), clicks.begin() + 3);  // the walk
  // The revive button at the pass's look, then again by ReviveIfDead beside the scissors.
  if (scissors_stay)
    EXPECT_THAT(clicks, ElementsAre(Point{600, 300}, Point{600, 300}, Point{661, 576}));
  else
    EXPECT_THAT(clicks, ElementsAre(Point{600, 300}, Point{600, 300}));
}

INSTANTIATE_TEST_SUITE_P(SecondLook, ScissorsTest, ::testing::Bool());

TEST_F(CardRouteTest, AStoppedSlotLeavesTheCardSilently) {
  StopSlot(1);
  Play(1);
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止"));
  EXPECT_EQ(Mirror(1), "停止");
}

TEST_F(CardRouteTest, CardFiveCollectsRedPacketsUntilTheyRunOut) {
  SceneOf(1).Add("红包橙色.bmp", 1030, 400);
  SceneOf(1).OnClickIn({912, 452, 912, 452}).Nth(2).Hide("红包橙色.bmp");
  Play(5);
  EXPECT_THAT(CardStatuses(), ElementsAre("红包识别中", "已领取红包", "已领取红包",
                                          "跳过红包识别", "自动打卡程序关闭"));
  std::vector<Point> clicks = trace.Clicks(1);
  clicks.erase(clicks.begin(), clicks.begin() + 3);
  EXPECT_THAT(clicks, ElementsAre(Point{912, 452}, Point{639, 490}, Point{639, 490},
                                  Point{912, 452}, Point{639, 490}, Point{639, 490}));
}

// A stop during the wait after a packet: the loop searches again, then leaves.
TEST_F(CardRouteTest, CardFiveSearchesForThePacketAgainBeforeItLeavesAtAStop) {
  SceneOf(1).Add("红包橙色.bmp", 1030, 400);
  // After the second click come three pauses of 100 to 300 ms (the click's own last one), the
  // stop test, then a wait of 1000 to 1500 ms: 1000 ms after the click lies in that wait.
  SceneOf(1).OnClickIn({639, 490, 639, 490}).Nth(2).After(1000).Do([this] { StopSlot(1); });
  Play(5);
  EXPECT_THAT(CardStatuses(),
              ElementsAre("红包识别中", "已领取红包", "停止", "跳过红包识别", "自动打卡程序关闭"));
  // The events from the stop on: the packet's search comes before the loop leaves.
  std::vector<std::string> after_stop;
  bool stopped = false;
  for (const auto& e : trace.Events(1)) {
    stopped = stopped || (e.op == Op::Status && e.text == "停止");
    if (stopped && (e.op == Op::Find || e.op == Op::Status)) after_stop.push_back(e.text);
  }
  ASSERT_GE(after_stop.size(), 3u);
  EXPECT_EQ(after_stop[1], "红包橙色.bmp");
  EXPECT_EQ(after_stop[2], "跳过红包识别");
}

TEST_F(CardRouteTest, CardFiveEndsAtItsCheckText) {
  SceneOf(1).Add("国标绑银", 1100, 450);
  Play(5);
  EXPECT_THAT(CardStatuses(), ElementsAre("红包识别中", "猜拳停止", "自动打卡程序关闭"));
}

// --- The whole route ---

class WholeRouteTest : public CardRouteTest {
 protected:
  WholeRouteTest() {
    Scene& scene = SceneOf(1);
    scene.Add("jc", 1100, 520);      // every card has been played: each ends at once
    scene.Add("南郊", 1100, 50);     // the walks arrive at once
    scene.Add("边境", 1205, 5);
    scene.Add("a11.bmp", 300, 200);  // the teleport panel, every destination ready
    scene.Add("蜻蜓王城.bmp", 400, 150);
    scene.Add("蜻蜓南郊.bmp", 400, 225);
    scene.Add("蜻蜓边境.bmp", 400, 258);
    scene.Add("逗号坐标.bmp", 400, 360);
  }
  void Route() {
    runtime::Slot s = SlotOf(1);
    RunCardRoute(s);
  }
};

TEST_F(WholeRouteTest, OnFootWhereTheChariotShows) {
  SceneOf(1).Add("战车2.bmp", 300, 700);
  Route();
  EXPECT_THAT(trace.Statuses(1),
              ElementsAre("走往1卡中", "1点等车", "修为识别中", "1卡未进行猜拳", "自动打卡程序关闭",
                          "走往二卡中", "2点等车", "修为识别中", "2卡未进行猜拳", "自动打卡程序关闭",
                          "任务2卡执行完成。",                                             //
                          "准备执行王进南。", "3点等车", "修为识别中", "3卡未进行猜拳",
                          "自动打卡程序关闭", "任务3卡执行完成。",                          //
                          "准备执行南进边。", "4点等车", "修为识别中", "4卡未进行猜拳",
                          "自动打卡程序关闭", "任务4卡执行完成。",                          //
                          "蜻蜓飞总镖头", "5点等车", "红包识别中", "猜拳停止", "自动打卡程序关闭"));
  EXPECT_THAT(trace.Typed(1), IsEmpty());
  const auto clicks = trace.Clicks(1);
  for (const Point& map : {Point{939, 558}, Point{1154, 636}, Point{1195, 677}, Point{347, 249},
                           Point{1222, 258}, Point{429, 450}, Point{798, 324}})
    EXPECT_THAT(clicks, Contains(map)) << map.x << "," << map.y;
}

TEST_F(WholeRouteTest, RevivingAndFlyingWhereItDoesNot) {
  Route();
  EXPECT_THAT(trace.Statuses(1),
              ElementsAre("1点等车", "修为识别中", "1卡未进行猜拳", "自动打卡程序关闭",  //
                          "2点等车", "修为识别中", "2卡未进行猜拳", "自动打卡程序关闭",
                          "任务2卡执行完成。",  //
                          "3点等车", "修为识别中", "3卡未进行猜拳", "自动打卡程序关闭",
                          "任务3卡执行完成。",  //
                          "4点等车", "修为识别中", "4卡未进行猜拳", "自动打卡程序关闭",
                          "任务4卡执行完成。",  //
                          // Card 5 is played by the flight, then once more.
                          "5点等车", "红包识别中", "猜拳停止", "自动打卡程序关闭", "蜻蜓飞总镖头",
                          "5点等车", "红包识别中", "猜拳停止", "自动打卡程序关闭"));
  // Each flight opened the teleport item and confirmed at once.
  const std::vector<std::string> searches = trace.Searches(1);
  EXPECT_EQ(std::count(searches.begin(), searches.end(), "a11.bmp"), 5);
  EXPECT_THAT(trace.Clicks(1), Not(Contains(Point{1195, 677})));  // no walk to the suburb
}

TEST_F(WholeRouteTest, AStoppedRouteEndsAtTheThirdCard) {
  StopSlot(1);
  Route();
  // Cards 1 and 2 test no stop; their completion texts are written regardless.
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止", "任务2卡执行完成。"));
  EXPECT_EQ(Mirror(1), "停止");
}

}  // namespace
}  // namespace orvo::tasks::combat
