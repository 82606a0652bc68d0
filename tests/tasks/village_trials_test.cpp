// The village trials on a symbolic client: the quiz from its first question after a missing
// answer, the martial exam, the monkey boxes left on the operator's next command, and the
// flight dialogue to Phoenix City with and without the work of choosing the tab and typing the
// coordinate.

#include "tasks/newchar/village_trials.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "task_test.h"
#include "tasks/newchar/levelling_driver.h"

namespace orvo::tasks::newchar {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::Op;
using testing::Point;
using testing::Region;
using testing::TraceEvent;

#define QUEST R"(新区功能\\起号任务\\)"
constexpr const char kQuiz[] = QUEST "起号玉佩告答题.bmp";
constexpr const char kEightKinds[] = QUEST "起号玉佩告答题8重.bmp";
constexpr const char kVillage[] = QUEST "起号玉佩告答题清源村.bmp";
constexpr const char kGood[] = QUEST "起号玉佩告答题本善.bmp";
constexpr const char kDoQuests[] = QUEST "起号玉佩告答题做任务.bmp";
constexpr const char kPassed[] = QUEST "起号玉佩告答题通过.bmp";
constexpr const char kCivil[] = QUEST "起号玉佩告答题文考.bmp";
constexpr const char kWhy[] = QUEST "起号玉佩告答题何以.bmp";
constexpr const char kAcceptExam[] = QUEST "起号武考接受任务.bmp";
constexpr const char kExamDone[] = QUEST "起号完成任务武考.bmp";
constexpr const char kRoyal[] = QUEST "起号武考皇族.bmp";
constexpr const char kBox[] = QUEST "起号箱子.bmp";
constexpr const char kPhoenixTab[] = QUEST R"(蜻蜓\\蜻蜓凤凰城.bmp)";
#undef QUEST
constexpr const char kCapital[] = "蜻蜓王城白.bmp";
constexpr const char kCoordinate[] = "逗号坐标.bmp";
constexpr Point kCapitalAt{300, 200};

// The martial exam passes in one go: every dialogue shows (the two "why then" answers are one
// picture; the accept button twice too).
void ExamPasses(testing::Scene& screen) {
  screen.Add(kCivil, 200, 150);
  screen.Add(kWhy, 300, 150);
  screen.Add(kAcceptExam, 400, 150);
  screen.Add(kExamDone, 500, 150);
  screen.Add(kRoyal, 600, 150);
}

// The dragonfly's destination window is open (OpenDragonfly sees its panel), the capital entry
// shows, and a confirmation waits behind the flight's confirm.
void DestinationWindow(testing::Scene& screen, bool tab_selected, bool coordinate_typed) {
  screen.Add("a11.bmp", 150, 120);
  screen.Add(kCapital, kCapitalAt.x, kCapitalAt.y);
  auto tab = screen.Add(kPhoenixTab, 500, 150);
  if (!tab_selected) tab.Hidden();
  auto coordinate = screen.Add(kCoordinate, 700, 400);
  if (!coordinate_typed) coordinate.Hidden();
  screen.OnClickIn({kCapitalAt.x, kCapitalAt.y + 30, kCapitalAt.x + 40, kCapitalAt.y + 45})
      .Show(kPhoenixTab);
  screen.OnType("395,397").Show(kCoordinate);
  screen.Add("蜻蜓确定.bmp", 640, 480);
  screen.AddButton("确定.bmp", 640, 520);
  screen.OnClick("确定.bmp").Hide("蜻蜓确定.bmp");
}

class VillageTrialsTest : public testing::TaskTest {
 protected:
  VillageTrialsTest() : TaskTest(1, 1) { Mark(1, "开始运行1"); }
  void RunTrialsTest() {
    runtime::Slot s = SlotOf(1);
    TrialsTest(s);
  }
  std::vector<std::string> TypedOf(int slot) { return trace.Typed(slot); }
};

// A missing answer sends the quiz back to its first question: the first pass stops at the
// village answer, the second runs through to the exam's acceptance.
TEST_F(VillageTrialsTest, AMissingAnswerRestartsTheQuiz) {
  testing::Scene& screen = SceneOf(1);
  int x = 150;
  for (const char* answer :
       {kQuiz, kEightKinds, kVillage, kGood, kDoQuests, kPassed, kCivil, kWhy, kAcceptExam}) {
    screen.Add(answer, x, 200);
    x += 100;
  }
  // Only the first search of the village answer misses.
  screen.Hide(kVillage);
  screen.OnSearch(kVillage).Nth(1).Show(kVillage);
  // The quiz is done: stop here, the stages after it run stopped.
  screen.OnClick(kAcceptExam).Nth(1).Do([&] { StopSlot(1); });

  runtime::Slot s = SlotOf(1);
  VillageTrials(s);

  EXPECT_THAT(
      trace.Statuses(1),
      ElementsAre("进入答题测试阶段", "已经点击玉佩答题", "已经点击8种", "已经点击玉佩答题",
                  "已经点击8种", "已经点击清源村", "已经点击人性本善良", "已经点击做任务.bmp",
                  "已经点击做任务.bmp", "已经点击文考", "已经点击告答题何以", "停止"))
      << trace.Dump();
  // The first five answers click beside their picture, the others on it.
  const std::vector<Point> clicks = trace.Clicks(1);
  const std::vector<Point> quiz(clicks.begin() + 2, clicks.begin() + 13);  // after two TB1
  EXPECT_THAT(quiz, ElementsAre(Point{205, 261}, Point{283, 277}, Point{205, 261}, Point{283, 277},
                                Point{385, 239}, Point{493, 276}, Point{581, 240}, Point{650, 200},
                                Point{750, 200}, Point{850, 200}, Point{950, 200}));
}

// The exam, then the monkey boxes left on the next command, then the flight: with the Phoenix
// tab not yet selected the capital entry is clicked 37 pixels below and the mouse parked at
// (796, 409); with no coordinate shown it is typed into the field 210 pixels below; with both
// shown the flight is confirmed at once.
TEST_F(VillageTrialsTest, TheFlightDialogue) {
  struct Case {
    const char* name;
    bool tab_selected;
    bool coordinate_typed;
    std::vector<Point> clicks;  // on the destination window
    std::vector<std::string> typed;
  } cases[] = {
      {"nothing chosen", false, false, {{300, 237}, {300, 410}}, {"395,397"}},
      {"tab chosen", true, false, {{300, 410}}, {"395,397"}},
      {"coordinate typed", true, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddRows(1);
    BindWindows(1);
    const int slot = form.RowCount();
    Mark(slot, "开始运行1");
    tables.SlotStatus.Set(slot - 1, "下一点");
    testing::Scene& screen = SceneOf(slot);
    ExamPasses(screen);
    DestinationWindow(screen, c.tab_selected, c.coordinate_typed);

    runtime::Slot s = SlotOf(slot);
    TrialsTest(s);

    EXPECT_THAT(trace.Statuses(slot),
                ElementsAre("已经点击文考", "已经玉佩告答题何以", "已经点击答题何以",
                            "已经点击武考接受任务", "已经点击武考完成任务", "已经点击起号武考皇族",
                            "已经点击起号凭证接受任务", "等待打猴子箱子任务",
                            "手动跳出打猴子箱子任务", "已退出清源村猴子箱子任务准备飞"))
        << trace.Dump();
    // The destination window's clicks (after the tracker clicks), then the flight's confirm.
    std::vector<Point> window_clicks;
    for (const Point& p : trace.Clicks(slot))
      if (p.y >= 230 && p.y <= 410 && p.x == kCapitalAt.x) window_clicks.push_back(p);
    EXPECT_EQ(window_clicks, c.clicks);
    EXPECT_EQ(trace.Typed(slot), c.typed);
    EXPECT_EQ(trace.Clicks(slot).back(), (Point{640, 520}));
    if (!c.tab_selected) {
      EXPECT_THAT(trace.Moves(slot), Contains(Point{796, 409}));
    } else {
      EXPECT_THAT(trace.Moves(slot), Not(Contains(Point{796, 409})));
    }
    // The destination window is matched exactly.
    for (const TraceEvent& e : trace.Of(Op::Find, slot)) {
      if (e.text == kPhoenixTab || e.text == kCapital || e.text == kCoordinate) {
        EXPECT_EQ(e.delta, "000000");
      }
    }
  }
}

// A missed exam step says so and starts the exam again; a stop ends it after such a pass, and
// the stopped slot still waits for the boxes and tries the flight, typing nothing.
TEST_F(VillageTrialsTest, AStoppedExamStillRunsTheStagesAfterIt) {
  testing::Scene& screen = SceneOf(1);
  screen.Add(kCivil, 200, 150);
  screen.OnSearch(kExamDone).Nth(2).Do([&] { StopSlot(1); });
  RunTrialsTest();
  EXPECT_THAT(trace.Statuses(1), ElementsAre("已经点击文考", "可能有广告挡住了最后一个接收任务哦",
                                             "已经点击文考", "停止"))
      << trace.Dump();
  EXPECT_GE(Now(), 60000 + 5000);  // the boxes' lead-in still waited
  EXPECT_THAT(trace.Typed(1), IsEmpty());
  EXPECT_THAT(trace.Searches(1), Not(Contains(kBox)));
}

// "测试任务" runs the trials from the driver and writes no closing text.
TEST_F(VillageTrialsTest, TheDriversTestTextRunsTheTrials) {
  tables.SlotStatus.Set(0, "下一点");
  ExamPasses(SceneOf(1));
  DestinationWindow(SceneOf(1), true, true);
  form.SetText("组合框5", "测试任务");
  runtime::Slot s = SlotOf(1);
  LevellingDriver(s);
  const std::vector<std::string> statuses = trace.Statuses(1);
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.front(), "已经点击文考");
  EXPECT_EQ(statuses.back(), "已退出清源村猴子箱子任务准备飞");
}

}  // namespace
}  // namespace orvo::tasks::newchar
