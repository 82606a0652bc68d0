#include "tasks/combat/capture_travel.h"

#include <algorithm>
#include <chrono>

#include "support/script_test.h"
#include "tasks/secret_room_scene.h"

namespace orvo::tasks::combat {
namespace {

using runtime::Point;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::Op;
using testing::Scene;
using testing::TraceEvent;
using testing::Whereabouts;

class CaptureTravelTest : public testing::ScriptTest {
 protected:
  CaptureTravelTest() {
    AddRows(40);
    BindWindows(40);
  }
  // The index of the first trace line of slot 1 equal to `line` (the end when there is none).
  std::ptrdiff_t IndexOf(int slot, const std::string& line) {
    const auto lines = trace.Lines(slot);
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  }
};

// --- FlyToSecretRoom ---

struct FlyCase {
  const char* name;
  bool city_chosen;  // "蜻蜓王城.bmp" shows
  bool city_entry;   // "蜻蜓王城白.bmp" shows
  bool coordinates;  // "逗号坐标.bmp" shows
  std::vector<Point> clicks;
  std::vector<std::string> typed;
};

class FlyToSecretRoomTest : public CaptureTravelTest,
                            public ::testing::WithParamInterface<FlyCase> {};

TEST_P(FlyToSecretRoomTest, ChoosesTheRoyalCityTypesTheCoordinatesAndConfirms) {
  const FlyCase& c = GetParam();
  Scene& scene = SceneOf(1);
  scene.Add("a11.bmp", 300, 150);  // the teleport panel is open
  auto chosen = scene.Add("蜻蜓王城.bmp", 400, 280);
  auto entry = scene.Add("蜻蜓王城白.bmp", 400, 280);
  auto coordinates = scene.Add("逗号坐标.bmp", 420, 510);
  if (!c.city_chosen) chosen.Hidden();
  if (!c.city_entry) entry.Hidden();
  if (!c.coordinates) coordinates.Hidden();
  scene.OnClickIn({400, 304, 400, 304}).Show("蜻蜓王城.bmp");  // the entry + (0, 24)
  scene.OnType("471,469").Show("逗号坐标.bmp");
  // The teleport's confirmation, cleared by its confirm button.
  scene.Add("蜻蜓确定.bmp", 600, 400);
  scene.AddButton("确定.bmp", 620, 450);
  scene.OnClick("确定.bmp").Hide("蜻蜓确定.bmp");

  runtime::Slot s = SlotOf(1);
  FlyToSecretRoom(s);

  std::vector<Point> clicks = c.clicks;
  clicks.push_back({620, 450});  // the confirm button
  EXPECT_EQ(trace.Clicks(1), clicks) << trace.Dump();
  EXPECT_EQ(trace.Typed(1), c.typed);
  EXPECT_THAT(trace.Statuses(1), ElementsAre("飞密室"));
  EXPECT_FALSE(scene.Visible("蜻蜓确定.bmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlyToSecretRoomTest,
    ::testing::Values(
        // Coordinates already typed: it confirms at once.
        FlyCase{"AllDone", true, true, true, {}, {}},
        // The coordinate box lies 210 pixels below the city's entry.
        FlyCase{"CoordinatesToType", true, true, false, {{400, 490}}, {"471,469"}},
        // The city is chosen by clicking 24 pixels below its entry.
        FlyCase{"CityToChoose", false, true, true, {{400, 304}}, {}},
        FlyCase{"BothToDo", false, true, false, {{400, 304}, {400, 490}}, {"471,469"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureTravelTest, FlyWithNoRoyalCityParksTheMouseUntilStopped) {
  SceneOf(1).Add("a11.bmp", 300, 150);
  SceneOf(1).At(5000).Do([&] { StopSlot(1); });
  runtime::Slot s = SlotOf(1);
  FlyToSecretRoom(s);

  EXPECT_THAT(trace.Clicks(1), IsEmpty());
  const auto moves = trace.Moves(1);
  ASSERT_GT(moves.size(), 5u);
  EXPECT_EQ(moves.front(), (Point{204, 199}));  // the teleport panel's own spot
  EXPECT_THAT(std::vector<Point>(moves.begin() + 1, moves.end()), Each(Point{796, 409}));
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止"));
  EXPECT_GE(Now(), 5000);
}

// --- EnterSecretRoom ---

TEST_F(CaptureTravelTest, EnterSeeingTheUsherFirstClicksThePalaceOnTheMapBeforeLookingForHim) {
  Scene& scene = SceneOf(1);
  scene.Add("地图显.bmp", 1200, 40);
  scene.Add("密室传送者头像.bmp", 100, 100);
  scene.OnClickIn({160, 260, 160, 260}).Hide("密室传送者头像.bmp");
  runtime::Slot s = SlotOf(1);
  EnterSecretRoom(s);

  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{597, 371}, Point{160, 260}));
  EXPECT_LT(IndexOf(1, "click 597,371"), IndexOf(1, "find 密室传送者头像.bmp -> 0|100|100"));
  EXPECT_THAT(trace.Statuses(1), ElementsAre("进密室"));
}

TEST_F(CaptureTravelTest, EnterFromThePalaceWalksOverTheCarpetToTheUsher) {
  struct Case {
    Whereabouts where;
    Point carpet_click;
  } cases[] = {{Whereabouts::Carpet, {620, 444}}, {Whereabouts::Carpet2, {723, 581}}};
  int slot = 1;
  for (const Case& c : cases) {
    BuildSecretRoomWorld(SceneOf(slot), c.where);
    runtime::Slot s = SlotOf(slot);
    EnterSecretRoom(s);
    EXPECT_THAT(trace.Clicks(slot), ElementsAre(c.carpet_click, testing::kBelowUsher));
    EXPECT_THAT(trace.Statuses(slot), ElementsAre("进密室"));
    ++slot;
  }
}

TEST_F(CaptureTravelTest, EnterFromTheStreetWalksToThePalaceFirst) {
  BuildSecretRoomWorld(SceneOf(1), Whereabouts::Elsewhere);
  runtime::Slot s = SlotOf(1);
  EnterSecretRoom(s);
  EXPECT_THAT(trace.Clicks(1),
              ElementsAre(testing::kPalacePoint, Point{620, 444}, testing::kBelowUsher));
  EXPECT_THAT(trace.Statuses(1), ElementsAre("进密室"));
}

TEST_F(CaptureTravelTest, EnterWithAnUsherWhoNeverLeavesRunsUntilStopped) {
  Scene& scene = SceneOf(1);
  scene.Add("皇宫地毯.bmp", 200, 400);
  scene.Add("密室传送者头像.bmp", 100, 100);
  scene.At(8000).Do([&] { StopSlot(1); });
  runtime::Slot s = SlotOf(1);
  EnterSecretRoom(s);
  EXPECT_THAT(trace.Clicks(1), Contains(Point{160, 260}).Times(::testing::Gt(3)));
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止"));
}

// --- GoToTotem ---

struct TotemCase {
  int slot;
  Point point;
  int first_low, first_high;    // from the map's search to the click's first move
  int second_low, second_high;  // from the click to ClosePopups' search: the click's last
                                // pause and the second wait
  int last;                     // from ClosePopups' search to the end
  bool writes_status;
};

TEST_F(CaptureTravelTest, GoToTotemClicksTheSlotsOwnSpotWithItsWaits) {
  const TotemCase cases[] = {
      {1, {402, 362}, 100, 300, 100, 300, 3000, false},
      {2, {404, 285}, 100, 300, 200, 600, 3000, false},
      {5, {402, 362}, 1000, 1000, 1100, 1300, 3000, false},
      {12, {420, 314}, 100, 100, 100, 300, 5000, false},
      {16, {437, 369}, 100, 100, 100, 300, 5000, false},
      {17, {476, 330}, 100, 100, 100, 300, 5000, true},
      {40, {476, 330}, 100, 100, 100, 300, 5000, true},
  };
  for (const TotemCase& c : cases) {
    SCOPED_TRACE(c.slot);
    SceneOf(c.slot).Add("地图显.bmp", 1200, 40);
    const std::int64_t start = Now();
    runtime::Slot s = SlotOf(c.slot);
    GoToTotem(s);

    EXPECT_THAT(trace.Clicks(c.slot), ElementsAre(c.point));
    const auto events = trace.Events(c.slot);
    const auto first_of = [&](Op op) {
      return *std::find_if(events.begin(), events.end(),
                           [op](const TraceEvent& e) { return e.op == op; });
    };
    const TraceEvent map = first_of(Op::Find);
    const TraceEvent move = first_of(Op::Move);
    const TraceEvent click = first_of(Op::LeftClick);
    const TraceEvent popups = trace.Of(Op::Find, c.slot).back();
    EXPECT_EQ(map.text, "地图显.bmp");
    EXPECT_THAT(popups.text, ::testing::StartsWith("取消.bmp|"));
    EXPECT_GE(map.at_ms - start, 100);  // the pause before the map
    EXPECT_LE(map.at_ms - start, 300);
    EXPECT_GE(move.at_ms - map.at_ms, c.first_low);
    EXPECT_LE(move.at_ms - map.at_ms, c.first_high);
    EXPECT_GE(popups.at_ms - click.at_ms, c.second_low);
    EXPECT_LE(popups.at_ms - click.at_ms, c.second_high);
    EXPECT_EQ(Now() - popups.at_ms, c.last);
    if (c.writes_status) {
      EXPECT_THAT(trace.Statuses(c.slot), ElementsAre("到图腾"));
    } else {
      EXPECT_THAT(trace.Statuses(c.slot), IsEmpty());
    }
  }
}

// --- GoToGeneral, LeaveSecretRoom ---

TEST_F(CaptureTravelTest, GoToGeneralCastsUntilTheStopThenWalksToTheGeneralWithoutItsText) {
  BuildSecretRoomWorld(SceneOf(1), Whereabouts::SecretRoom);
  SceneOf(1).Add("孤光残影.bmp", 300, 700);
  SceneOf(1).At(10000).Do([&] { StopSlot(1); });
  runtime::Slot s = SlotOf(1);
  GoToGeneral(s);

  EXPECT_THAT(trace.Keys(1), ElementsAre(55, 48));  // one pass of the invincibility loop
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{737, 493}));
  EXPECT_THAT(trace.RightClicks(1), ElementsAre(testing::kGeneralAt));
  EXPECT_THAT(trace.Statuses(1), ElementsAre("释放孤光残影", "停止"));
  // A random pause and five seconds between the last ClosePopups search and the look for the
  // general (the second cast returns at once).
  const auto searches = trace.Of(Op::Find, 1);
  const auto general = std::find_if(searches.begin(), searches.end(), [](const TraceEvent& e) {
    return e.text.starts_with("大将头像.bmp|大将.bmp|大将头像.bmp|");
  });
  ASSERT_NE(general, searches.end());
  EXPECT_GE(general->at_ms - (general - 1)->at_ms, 5100);
  EXPECT_LE(general->at_ms - (general - 1)->at_ms, 5300);
  EXPECT_THAT((general - 1)->text, ::testing::StartsWith("取消.bmp|"));
}

TEST_F(CaptureTravelTest, LeaveClicksTheExitAndSaysSoAfterTenSeconds) {
  SceneOf(1).Add("地图显.bmp", 1200, 40);
  runtime::Slot s = SlotOf(1);
  LeaveSecretRoom(s);
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{152, 306}));
  const TraceEvent popups = trace.Of(Op::Find, 1).back();
  const auto statuses = trace.Of(Op::Status, 1);
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0].text, "出密室中...");
  EXPECT_EQ(statuses[0].at_ms - popups.at_ms, 10000);
}

// --- A stopped slot ---

TEST_F(CaptureTravelTest, AStepCalledForAStoppedSlotWritesNothing) {
  const struct {
    const char* name;
    runtime::SlotRoutine step;
    int slot;
    // The usher goes after the look that finds it at the head of its step: the next look
    // misses, which is where the step says "进密室".
    bool usher_leaves = false;
  } steps[] = {
      {"FlyToSecretRoom", FlyToSecretRoom, 1},
      {"EnterSecretRoom", EnterSecretRoom, 2},
      {"EnterSecretRoom, the usher gone", EnterSecretRoom, 5, true},
      {"GoToTotem", GoToTotem, 17},
      {"GoToGeneral", GoToGeneral, 3},
      {"LeaveSecretRoom", LeaveSecretRoom, 4},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // A world in which the step would succeed.
    BuildSecretRoomWorld(SceneOf(step.slot), step.step == EnterSecretRoom
                                                 ? Whereabouts::Carpet
                                                 : Whereabouts::SecretRoom);
    if (step.usher_leaves)
      SceneOf(step.slot).OnSearch("密室传送者头像.bmp").Once().Hide("密室传送者头像.bmp");
    StopSlot(step.slot);
    trace.Clear();
    runtime::Slot s = SlotOf(step.slot);
    step.step(s);
    EXPECT_THAT(trace.Statuses(step.slot), IsEmpty());
    EXPECT_EQ(Cell(step.slot), "停止");
  }
}

}  // namespace
}  // namespace orvo::tasks::combat
