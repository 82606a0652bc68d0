// The ranked-match task: 组合框2's table, the beginner entry, the sign-up with its sixteen
// continued sign-ups, and leaving the arena.

#include "tasks/activities/ranked_match.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <regex>

#include "base/local_time.h"
#include "runtime/screen_actions.h"
#include "support/dispatch_check.h"
#include "task_test.h"

namespace orvo::tasks::activities {
namespace {

using runtime::Point;
using testing::Op;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr char kActivityButton[] = R"(Vortemar的图\\玩法活动.bmp)";
constexpr char kArenaTab[] = R"(Vortemar的图\\竞技的竞.bmp)";
constexpr char kRankedEntry[] = R"(Vortemar的图\\段位新.bmp)";
constexpr char kBeginnerTier[] = R"(Vortemar的图\\初级段位.bmp)";
constexpr char kRankedButton[] = R"(Vortemar的图\\段位段.bmp)";
constexpr char kSignUp[] = R"(Vortemar的图\\段位报名.bmp)";
constexpr char kContinue[] = R"(Vortemar的图\\段位继续报名.bmp)";
constexpr char kCoachman[] = R"(Vortemar的图\\车夫2.bmp)";
constexpr char kReturnIcon[] = R"(Vortemar的图\\返回图标.bmp)";
constexpr char kScroll[] = R"(回城卷\\回城卷1.bmp)";

constexpr char kRankedButtonList[] =
    R"(Vortemar的图\\段位里小段.bmp|Vortemar的图\\段位里段.bmp|Vortemar的图\\段位段.bmp)";
constexpr char kArenaTabList[] =
    R"(Vortemar的图\\竞技的竞.bmp|Vortemar的图\\竞技的竞被选中状态.bmp)";
constexpr char kRankedEntryList[] =
    R"(Vortemar的图\\段位位.bmp|Vortemar的图\\段位新.bmp|Vortemar的图\\段位新1.bmp|)"
    R"(Vortemar的图\\段位头.bmp)";
constexpr char kBeginnerTierList[] =
    R"(Vortemar的图\\段位选择1.bmp|Vortemar的图\\初级段位.bmp)";

// "开始段位时间" and a local date-time such as "2026-12-14 20:05:31".
const std::regex kStartText("开始段位时间\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}");

class RankedMatchTest : public testing::TaskTest {
 protected:
  RankedMatchTest() : TaskTest(4, 4) {
    for (int slot = 1; slot <= 4; ++slot) Mark(slot, "开始运行2");
  }

  // Every image of every ranked script, each inside its search region.
  void ShowEverything(int slot = 1) {
    testing::Scene& scene = SceneOf(slot);
    scene.Add(kActivityButton, 600, 10);
    scene.Add(kArenaTab, 200, 640);
    scene.Add(kRankedEntry, 300, 200);
    scene.Add(kBeginnerTier, 500, 400);
    scene.Add(kRankedButton, 1200, 400);
    scene.Add(kSignUp, 800, 575);
    scene.Add(kContinue, 700, 580);
    scene.Add(kCoachman, 600, 300);
    scene.Add(kReturnIcon, 100, 100);
    scene.Add("地图显.bmp", 1200, 50);
    scene.Add(kScroll, 500, 700);
  }
  void Run(const std::string& text, int slot = 1) {
    form.SetText("组合框2", text);
    runtime::Slot s = SlotOf(slot);
    RunRankedMatch(s);
  }
  std::int64_t StatusAt(const std::string& text) {
    for (const auto& e : trace.Of(Op::Status, 1))
      if (e.text == text) return e.at_ms;
    ADD_FAILURE() << "no status " << text;
    return -1;
  }
};

TEST_F(RankedMatchTest, EveryItemOfTheListHasARow) {
  testing::ExpectEveryItemDispatched("组合框2", RankedMatchRows());
}

TEST_F(RankedMatchTest, EachTextRunsItsScriptAndClosesWithItsText) {
  ShowEverything();
  const std::string kClose = runtime::kLongCloseList;
  const struct {
    const char* text;
    std::string first_search;  // "" for none
    const char* closing;       // the cell at the end
  } cases[] = {
      {"初级场", kClose, "已经进入初级场"},
      {"会自动继续报名剩下所有场次", kRankedButtonList, "已经打完"},
      {"高级场", "", "暂不支持高级场"},  // nothing reaches the game
      {"出段位场", R"(回城卷\\回城卷.bmp|回城卷\\回城卷1.bmp|回城卷\\回城卷2.bmp)", "已返回王城"},
      {"中级场", "", "开始运行2"},  // listed, does nothing
      {"初级场 ", "", "开始运行2"},
      {"高级", "", "开始运行2"},
      {"", "", "开始运行2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Mark(1, "开始运行2");
    Run(c.text);
    EXPECT_EQ(Cell(1), c.closing) << trace.Dump();
    const std::vector<std::string> searches = trace.Searches(1);
    EXPECT_EQ(searches.empty() ? "" : searches.front(), c.first_search);
    if (c.first_search.empty()) {
      // Nothing but the closing text, if any.
      const std::vector<std::string> lines = trace.Lines(1);
      if (std::string(c.closing) == "开始运行2") {
        EXPECT_THAT(lines, IsEmpty());
      } else {
        EXPECT_THAT(lines, ElementsAre(std::string("status ") + c.closing));
      }
    }
  }
}

TEST_F(RankedMatchTest, TheBeginnerEntryClicksThroughItsFourSteps) {
  ShowEverything();
  Run("初级场");
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{610, 20}, Point{200, 640}, Point{300, 200},
                                           Point{300, 200}, Point{500, 415}));
  EXPECT_THAT(trace.Statuses(1),
              ElementsAre("已经进入第一逻辑", "打出活动日常x600", "打出活动日常y10",
                          "已经进入选择Vortemar", "已经进入第三逻辑", "已经进入第三逻辑",
                          "打出场次x500", "打出场次y400", "已经进入初级场"));
  EXPECT_EQ(StatusAt("打出场次y400") - StatusAt("打出场次x500"), 3000);
  // The entry is searched in both directions from the bottom right.
  for (const auto& e : trace.Of(Op::Find, 1)) {
    if (e.text == kRankedEntryList) {
      EXPECT_EQ(e.direction, 3);
    }
  }
}

TEST_F(RankedMatchTest, AStopInTheFirstStepLetsEveryLaterStepSearchOnce) {
  // No activity button: step 1 waits about a second per miss until the stop.
  SceneOf(1).Add(kArenaTab, 200, 640);
  SceneOf(1).Add(kBeginnerTier, 500, 400);
  SceneOf(1).At(3500).Do([&] { StopSlot(1); });
  Run("初级场");
  std::vector<std::string> after_step1;
  for (const std::string& list : trace.Searches(1))
    if (list == kArenaTabList || list == kRankedEntryList || list == kBeginnerTierList)
      after_step1.push_back(list);
  EXPECT_THAT(after_step1, ElementsAre(kArenaTabList, kRankedEntryList, kBeginnerTierList));
  // What steps 2 and 4 found is still clicked; a stopped slot writes no step texts.
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{200, 640}, Point{500, 415}));
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止", "已经进入初级场"));
  EXPECT_EQ(Mirror(1), "停止");
}

TEST_F(RankedMatchTest, SixteenContinuedSignUpsTwoMinutesApartThenTheClosingTexts) {
  ShowEverything();
  const std::string before = FormatLocalDateTime(std::chrono::system_clock::now());
  Run("会自动继续报名剩下所有场次");
  const std::string after = FormatLocalDateTime(std::chrono::system_clock::now());

  const std::vector<std::string> statuses = trace.Statuses(1);
  ASSERT_EQ(statuses.size(), 4u + 2 * 16 + 3) << trace.Dump();
  const std::string started = statuses[0];
  EXPECT_TRUE(std::regex_match(started, kStartText)) << started;
  const std::string time = started.substr(std::string("开始段位时间").size());
  EXPECT_GE(time, before);
  EXPECT_LE(time, after);
  EXPECT_THAT(std::vector<std::string>(statuses.begin() + 1, statuses.begin() + 4),
              ElementsAre("进入报名段位逻辑", "已经找到段位", "已经找到段位报名字体"));
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(statuses[4 + 2 * i], "已经找到继续报名字体") << i;
    EXPECT_EQ(statuses[5 + 2 * i], "继续报名成功") << i;
  }
  EXPECT_THAT(std::vector<std::string>(statuses.end() - 3, statuses.end()),
              ElementsAre("段位结束", started, "已经打完"));

  // The ranked button, the sign-up, then the continue button sixteen times.
  const std::vector<Point> clicks = trace.Clicks(1);
  ASSERT_EQ(clicks.size(), 18u);
  EXPECT_EQ(clicks[0], (Point{1200, 400}));
  EXPECT_EQ(clicks[1], (Point{800, 575}));
  for (std::size_t i = 2; i < clicks.size(); ++i) EXPECT_EQ(clicks[i], (Point{700, 580})) << i;
  // Two minutes between a continued sign-up and the search for the next offer.
  const auto status_events = trace.Of(Op::Status, 1);
  for (std::size_t i = 5; i + 1 < 4 + 2 * 16; i += 2)
    EXPECT_GE(status_events[i + 1].at_ms - status_events[i].at_ms, 120000) << i;
  EXPECT_GE(Now(), 16 * 120000);
}

TEST_F(RankedMatchTest, StopsOfTheSignUpAndTheTextsTheyLeave) {
  // One slot per case, each with its own screen.
  struct Case {
    const char* name;
    int slot;
    std::function<void(testing::Scene&)> stop;
    int continue_clicks;
    std::vector<std::string> tail;  // the statuses after "已经找到段位"; "T" is the start text
  };
  const auto stop = [this](int slot) { return [this, slot] { StopSlot(slot); }; };
  const Case cases[] = {
      // Before the sign-up try: no sign-up, no continue search, no start text again.
      {"before the sign-up try", 2,
       [&](testing::Scene& scene) { scene.OnClick(kRankedButton).Do(stop(2)); },
       0,
       {"停止", "已经打完"}},
      // Between the pass's stop test and the check after a find: straight to the start text.
      {"while the continue button shows", 3,
       [&](testing::Scene& scene) {
         scene.OnSearch(R"(Vortemar的图\\段位继续报名.bmp)").Nth(3).Do(stop(3));
       },
       2,
       {"已经找到段位报名字体", "已经找到继续报名字体", "继续报名成功", "已经找到继续报名字体",
        "继续报名成功", "停止", "T", "已经打完"}},
      // During the two-minute wait after the third continued sign-up.
      {"during a two-minute wait", 4,
       [&](testing::Scene& scene) { scene.OnClick(kContinue).Nth(3).Do(stop(4)); },
       3,
       {"已经找到段位报名字体", "已经找到继续报名字体", "继续报名成功", "已经找到继续报名字体",
        "继续报名成功", "已经找到继续报名字体", "停止", "段位结束", "T", "已经打完"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowEverything(c.slot);
    c.stop(SceneOf(c.slot));
    Run("会自动继续报名剩下所有场次", c.slot);
    const std::vector<std::string> statuses = trace.Statuses(c.slot);
    ASSERT_GE(statuses.size(), 3u) << trace.Dump();
    const std::string started = statuses[0];
    EXPECT_TRUE(std::regex_match(started, kStartText)) << started;
    std::vector<std::string> tail(statuses.begin() + 3, statuses.end());
    for (std::string& text : tail)
      if (text == started) text = "T";
    EXPECT_EQ(tail, c.tail) << trace.Dump();
    int continue_clicks = 0;
    for (const Point& p : trace.Clicks(c.slot)) continue_clicks += p == Point{700, 580};
    EXPECT_EQ(continue_clicks, c.continue_clicks);
    EXPECT_EQ(Mirror(c.slot), "停止");
  }
}

TEST_F(RankedMatchTest, LeavingTheArenaReadsTheScrollAndTakesTheCoachmanHome) {
  ShowEverything();
  Run("出段位场");
  EXPECT_THAT(trace.RightClicks(1), ElementsAre(Point{500, 700}));
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{1031, 341}, Point{600, 300}, Point{110, 107},
                                           Point{110, 108}));
  EXPECT_THAT(trace.Statuses(1),
              ElementsAre("等待找到车夫", "已经点击车夫", "进入找返回功能程序", "x100", "y100",
                          "进入找返王城程序", "x100", "y100", "已返回王城"));
}

TEST_F(RankedMatchTest, LeavingTheArenaStoppedWhileWaitingForTheCoachmanStillClosesItsText) {
  // No scroll and no coachman: the scroll is skipped, the coachman waited for until the stop.
  SceneOf(1).Add("地图显.bmp", 1200, 50);
  SceneOf(1).At(30000).Do([&] { StopSlot(1); });
  Run("出段位场");
  EXPECT_THAT(trace.RightClicks(1), IsEmpty());
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{1031, 341}));
  const std::vector<std::string> statuses = trace.Statuses(1);
  ASSERT_GE(statuses.size(), 4u);
  for (std::size_t i = 0; i + 2 < statuses.size(); ++i) EXPECT_EQ(statuses[i], "等待找到车夫");
  EXPECT_THAT(std::vector<std::string>(statuses.end() - 2, statuses.end()),
              ElementsAre("停止", "已返回王城"));
  EXPECT_THAT(trace.Searches(1), Not(Contains(R"(Vortemar的图\\返回图标.bmp)")));
  EXPECT_LT(Now(), 31000);
}

TEST(LocalDateTime, ReadsAsDateAndTimeOfTheLocalZone) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 14;
  local.tm_hour = 20;
  local.tm_min = 5;
  local.tm_sec = 31;
  local.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
  EXPECT_EQ(FormatLocalDateTime(when), "2026-12-14 20:05:31");
}

}  // namespace
}  // namespace orvo::tasks::activities
