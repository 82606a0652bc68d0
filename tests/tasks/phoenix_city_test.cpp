// The Phoenix City collection on a symbolic client whose quest dialogues follow each other as
// the script answers them: the whole run, and how stops and missing pictures change it.

#include "tasks/newchar/phoenix_city.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/script_test.h"
#include "tasks/newchar/levelling_driver.h"

namespace orvo::tasks::newchar {
namespace {

using ::testing::ElementsAreArray;
using testing::Op;
using testing::Point;
using testing::Region;
using testing::TraceEvent;

#define QUEST R"(新区功能\\起号任务\\)"
constexpr const char kLeave[] = QUEST "起号出村.bmp";
constexpr const char kStaff[] = QUEST "起号出村棍子.bmp";
constexpr const char kTraining[] = QUEST "凤凰城学艺.bmp";
constexpr const char kPractise[] = QUEST "起号出村苦练.bmp";
constexpr const char kTrainingDone[] = QUEST "起号出村学艺.bmp";
constexpr const char kMrWen[] = QUEST "起号出村文先生.bmp";
constexpr const char kGoTogether[] = QUEST "起号出村同去.bmp";
constexpr const char kFoxHunt[] = QUEST "起号出村猎狐.bmp";
constexpr const char kTaught[] = QUEST "起号出村猎狐教导.bmp";
constexpr const char kCompanion[] = QUEST "起号出村猎狐同伴.bmp";
constexpr const char kDiligence[] = QUEST "起号努力.bmp";
constexpr const char kPoaching[] = QUEST "起号出村偷猎.bmp";
constexpr const char kThought[] = QUEST "起号出村偷猎此意.bmp";
constexpr const char kPraised[] = QUEST "起号出村偷猎过奖.bmp";
constexpr const char kDragonfly[] = QUEST R"(蜻蜓\\起号寻路蜻蜓1.bmp)";
constexpr const char kCelebration[] = QUEST "开服狂欢新子.bmp";
constexpr const char k202[] = QUEST "一键202.bmp";
#undef QUEST

constexpr Point kTaskTracker{1034, 269};
// The answer below the staff (18, 113 pixels from it), and the training answer (47, 147).
constexpr Region kStaffAnswer{410, 405, 430, 420};
constexpr Region kTrainingAnswer{540, 440, 560, 460};

// What a variant of the quest line changes.
struct Variant {
  std::string never = {};   // a dialogue that never shows
  bool staff_once = false;  // the staff does not show again for the second staff choice
  bool dragonfly_missing_at_7c = false;
};

// The quest line: each answered dialogue brings the next. The dragonfly stays in the bag bar
// (unless the variant takes it away once in the poaching chapter).
void QuestLine(testing::Scene& s, const Variant& v = {}) {
  const auto add = [&](const char* name, int x, int y, bool shown) {
    if (name == v.never) return;
    auto sprite = s.Add(name, x, y);
    if (!shown) sprite.Hidden();
  };
  add(kLeave, 300, 300, true);
  add(kStaff, 400, 300, true);
  add(kTraining, 500, 300, false);
  add(kPractise, 600, 300, false);
  add(kTrainingDone, 300, 400, false);
  add(kMrWen, 400, 400, false);
  add(kGoTogether, 500, 400, false);
  add(kFoxHunt, 600, 400, false);
  add(kTaught, 300, 500, false);
  add(kCompanion, 400, 500, false);
  add(kDiligence, 500, 500, false);
  add(kPoaching, 600, 500, false);
  add(kThought, 700, 500, false);
  add(kPraised, 800, 500, false);
  add(kDragonfly, 900, 600, true);
  add(kCelebration, 700, 50, true);
  add(k202, 700, 580, false);

  s.OnClick(kLeave).HideClicked();
  s.OnClick(kStaff).HideClicked();
  s.OnClickIn(kStaffAnswer).Nth(1).Show(kTraining);
  s.OnClickIn(kStaffAnswer).Nth(2).Show(kPoaching);
  s.OnClickIn(kTrainingAnswer).Hide(kTraining).Show(kPractise);
  s.OnClick(kPractise).HideClicked().Show(kTrainingDone).Show(kMrWen);
  s.OnClick(kTrainingDone).HideClicked();
  s.OnClick(kMrWen).HideClicked().Show(kGoTogether);
  s.OnClick(kGoTogether).HideClicked().Show(kFoxHunt);
  s.OnClick(kFoxHunt).HideClicked().Show(kTaught);
  s.OnClick(kTaught).HideClicked().Show(kCompanion);
  s.OnClick(kCompanion).HideClicked().Show(kDiligence);
  s.OnClick(kDiligence).HideClicked();
  if (!v.staff_once) s.OnClick(kDiligence).Show(kStaff);
  s.OnClick(kPoaching).HideClicked();
  s.OnClick(kThought).HideClicked().Show(kPoaching);
  s.OnClick(kPraised).HideClicked();
  s.OnClick(kCelebration).Show(k202);
  s.OnClick(k202).HideClicked();
  s.OnClick(kPoaching).Nth(1).Show(kThought);
  if (v.dragonfly_missing_at_7c) {
    s.OnClick(kThought).Nth(1).Hide(kDragonfly);
    s.OnClick(kPoaching).Nth(2).Show(kThought).Show(kDragonfly);
    s.OnClick(kPoaching).Nth(3).Show(kPraised);
  } else {
    s.OnClick(kPoaching).Nth(2).Show(kPraised);
  }
}

const std::vector<std::string> kFlight = {"蜻蜓x=900蜻蜓y=600"};
constexpr Point kDragonflyAt{900, 600};

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::vector<std::string> kWholeRun = Concat({
    {"进入凤凰城任务1逻辑", "已经点击完成任务：出村", "棍子x=400棍子y=300", "已经选择完棍子",
     "已经点击我定要创番事业"},
    {"进入凤凰城任务2学艺逻辑", "已经点击完成愿学成万夫莫敌之勇", "已经点击，我一定刻苦练功"},
    kFlight,
    {"已经点击蜻蜓飞第一次"},
    {"已经点击完成任务：学艺", "已经点击闻先生", "已经点击我与你同去"},
    kFlight,
    {"已经点击蜻蜓飞第二次打猎狐"},
    kFlight,
    {"已经点击蜻蜓第三次找吕思凌汇报"},
    {"已经完成任务：猎狐", "已经完成任务：多亏师傅教导"},
    {"已经任务：同伴", "已经点击徒儿一定努力练功决不懈怠"},
    kFlight,
    {"已经点击蜻蜓第4次找吕飞烟汇报"},
    {"进入凤凰城棍子2逻辑", "棍子x=400棍子y=300", "已经选择完棍子", "已经点击过奖了",
     "30级咯，你看看到没到"},
    {"已经任务：偷猎", "已经任务：正有此意"},
    kFlight,
    {"已经点击蜻蜓第5次打豹子"},
    kFlight,
    {"已经点击蜻蜓第6次交豹子任务"},
    {"已经完成任务：偷猎", "已经点击偷猎过奖了"},
    {"30级咯，即将进入一键202", "新x=700新y=50", "已经点击开服狂欢", "已经点击一键202"},
});

class PhoenixCityTest : public testing::ScriptTest {
 protected:
  PhoenixCityTest() {
    AddRows(1);
    BindWindows(1);
  }
  void Drive(const std::string& text) {
    form.SetText("组合框5", text);
    runtime::Slot s = SlotOf(1);
    LevellingDriver(s);
  }
  // The first event after `from` that matches.
  template <typename Match>
  std::vector<TraceEvent>::const_iterator After(const std::vector<TraceEvent>& events,
                                                std::vector<TraceEvent>::const_iterator from,
                                                Match match) {
    return std::find_if(from, events.end(), match);
  }
  static auto StatusIs(const std::string& text) {
    return [text](const TraceEvent& e) { return e.op == Op::Status && e.text == text; };
  }
  static bool TrackerMove(const TraceEvent& e) {
    return e.op == Op::Move && e.point == kTaskTracker;
  }
  int ClicksAfter(int slot, std::int64_t ms, Point at) {
    int clicks = 0;
    for (const TraceEvent& e : trace.Of(Op::LeftClick, slot))
      if (e.at_ms >= ms && e.point == at) ++clicks;
    return clicks;
  }
  int TrackerClicksAfter(int slot, std::int64_t ms) { return ClicksAfter(slot, ms, kTaskTracker); }
};

// Run alone through "凤凰城任务合集": the task tracker first, then the eight chapters' texts in
// order, and the driver's closing text.
TEST_F(PhoenixCityTest, TheWholeCollectionFromTheDriver) {
  QuestLine(SceneOf(1));
  Drive("凤凰城任务合集");

  std::vector<std::string> expected = kWholeRun;
  expected.push_back("测试完成");
  EXPECT_THAT(trace.Statuses(1), ElementsAreArray(expected)) << trace.Dump();

  const std::vector<TraceEvent> events = trace.Events(1);
  ASSERT_FALSE(events.empty());
  EXPECT_TRUE(TrackerMove(events.front())) << events.front().Line();
  EXPECT_EQ(events.front().at_ms, 1000);
  EXPECT_EQ(trace.Clicks(1).front(), kTaskTracker);

  // The long waits of the journey: 17 s after the second flight, 21 s after each leopard flight.
  const struct {
    const char* status;
    std::int64_t wait;
    bool tracker_next;  // the next step is a tracker click (else a search)
  } waits[] = {
      {"已经点击蜻蜓飞第二次打猎狐", 17000, true},
      {"已经点击蜻蜓第5次打豹子", 21000, true},
      {"已经点击蜻蜓第6次交豹子任务", 21000, false},
  };
  for (const auto& w : waits) {
    SCOPED_TRACE(w.status);
    const auto flown = After(events, events.begin(), StatusIs(w.status));
    ASSERT_NE(flown, events.end());
    const auto next = flown + 1;
    ASSERT_NE(next, events.end());
    EXPECT_EQ(next->at_ms - flown->at_ms, w.wait);
    EXPECT_EQ(TrackerMove(*next), w.tracker_next) << next->Line();
  }
  // The searches: quest dialogues over the middle of the screen with loose colours.
  for (const TraceEvent& e : trace.Of(Op::Find, 1)) {
    EXPECT_EQ(e.delta, "505050");
    EXPECT_EQ(e.similarity, 0.9);
    if (e.text == kLeave) {
      EXPECT_EQ(e.region.x2, 1195);
    }
  }
}

// "测试任务1" runs the same collection and writes no closing text.
TEST_F(PhoenixCityTest, TheTestTextRunsItWithoutAClosingText) {
  QuestLine(SceneOf(1));
  Drive("测试任务1");
  EXPECT_THAT(trace.Statuses(1), ElementsAreArray(kWholeRun));
}

// A dragonfly missing at 7c sends the script back to 7a, which takes the poaching dialogue
// again; the second pass flies.
TEST_F(PhoenixCityTest, AMissingDragonflyInThePoachingChapterStartsItsPassAgain) {
  QuestLine(SceneOf(1), {.dragonfly_missing_at_7c = true});
  Drive("测试任务1");

  std::vector<std::string> expected = kWholeRun;
  const auto thought = std::find(expected.begin(), expected.end(), "已经任务：正有此意");
  expected.insert(thought + 1, {"已经任务：偷猎", "已经任务：正有此意"});
  EXPECT_THAT(trace.Statuses(1), ElementsAreArray(expected)) << trace.Dump();
}

// Where the quest line stops coming: the chapter searches until the slot is stopped. In the
// fox hunt, its report and the companion chapter the stop ends the chapter and the chapters
// after it still run until their first stop test (the tracker is clicked on the way; the second
// staff choice tests it before its flight); in every other chapter it ends the collection at
// once. The driver's closing text follows.
TEST_F(PhoenixCityTest, AStopInEachChapter) {
  struct Case {
    int chapter;
    Variant quests;
    const char* awaited;  // the dialogue the chapter waits for in vain
    int tracker_clicks_after_stop;
    int flights_after_stop;  // the fox hunt's leaving sequence flies twice; later chapters never
  } cases[] = {
      {1, {.never = kLeave}, kLeave, 0, 0},
      {2, {.never = kTraining}, kTraining, 0, 0},
      {3, {.never = kMrWen}, kMrWen, 6, 2},
      {4, {.never = kTaught}, kTaught, 2, 0},
      {5, {.never = kCompanion}, kCompanion, 0, 0},
      {6, {.staff_once = true}, kStaff, 0, 0},
      {7, {.never = kPoaching}, kPoaching, 0, 0},
      {8, {.never = kCelebration}, kCelebration, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("chapter " + std::to_string(c.chapter));
    // A fresh client and slot for each case.
    AddRows(1);
    BindWindows(1);
    const int slot = form.RowCount();
    tables.SlotStatus.Set(slot - 1, "开始运行1");
    testing::Scene& screen = SceneOf(slot);
    QuestLine(screen, c.quests);
    std::int64_t stopped_at = -1;
    screen.OnSearch(c.awaited).Nth(20).Do([&, slot] {
      stopped_at = Now();
      StopSlot(slot);
    });
    form.SetText("组合框5", "凤凰城任务合集");
    runtime::Slot s = SlotOf(slot);
    LevellingDriver(s);

    ASSERT_GE(stopped_at, 0) << trace.Dump();
    const std::vector<std::string> statuses = trace.Statuses(slot);
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses[statuses.size() - 2], "停止");
    EXPECT_EQ(statuses.back(), "测试完成");
    EXPECT_EQ(TrackerClicksAfter(slot, stopped_at), c.tracker_clicks_after_stop);
    EXPECT_EQ(ClicksAfter(slot, stopped_at, kDragonflyAt), c.flights_after_stop);
  }
}

// A stop in the fox hunt: the leaving sequence still runs with its 17-second wait between the
// flight and the next tracker click.
TEST_F(PhoenixCityTest, AfterAStoppedFoxHuntTheLeavingSequenceStillRuns) {
  testing::Scene& screen = SceneOf(1);
  QuestLine(screen, {.never = kMrWen});
  screen.OnSearch(kMrWen).Nth(5).Do([&] { StopSlot(1); });
  Drive("凤凰城任务合集");

  const std::vector<TraceEvent> events = trace.Events(1);
  const auto stop = After(events, events.begin(), StatusIs("停止"));
  ASSERT_NE(stop, events.end());
  // w1000 TB1 w1000, the flight, w17000, TB1.
  const auto first = After(events, stop, TrackerMove);
  ASSERT_NE(first, events.end());
  const auto flight = After(events, first, [](const TraceEvent& e) {
    return e.op == Op::LeftClick && e.point == Point{900, 600};
  });
  ASSERT_NE(flight, events.end());
  const auto second = After(events, flight, TrackerMove);
  ASSERT_NE(second, events.end());
  EXPECT_GE(second->at_ms - flight->at_ms, 17000 + 1000 + 500);
  EXPECT_LE(second->at_ms - flight->at_ms, 17000 + 1000 + 800 + 300);
}

}  // namespace
}  // namespace orvo::tasks::newchar
