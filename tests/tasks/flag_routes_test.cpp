/*
 * Checks the five flag routes, which choose a teleport destination, type a point and confirm. The
 * scene links these steps: the click on the right entry shows the destination picture, the typed
 * text shows the coordinate picture, and the confirming click hides the confirmation. A route that
 * misses a step therefore does not get the picture that the next one depends on. The other tests
 * start with the steps already done, leave out the destination list, or stop the slot beforehand.
 */
#include "tasks/combat/flag_routes.h"

#include "task_test.h"

namespace orvo::tasks::combat {
namespace {

using runtime::Point;
using testing::Scene;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Op;

class FlagRouteTest : public testing::TaskTest {
 protected:
  FlagRouteTest() : TaskTest(2, 2) {
    Mark(1, "运行中");
    Scene& scene = SceneOf(1);
    scene.Add("a11.bmp", 300, 120);  // the teleport panel is open
    scene.Add("地图显.bmp", 1200, 50);
    // The teleport's confirmation, gone once confirmed.
    scene.Add("蜻蜓确定.bmp", 620, 400);
    scene.AddButton("确定.bmp", 600, 450);
    scene.OnClick("确定.bmp").Hide("蜻蜓确定.bmp");
  }
  void Run(runtime::SlotRoutine route) {
    runtime::Slot s = SlotOf(1);
    route(s);
  }
};

// The entry offset is counted down from 蜻蜓王城白.bmp at 300,200: an offset of 75 for 国旗3 means a
// click at 300,275.
TEST_F(FlagRouteTest, EachRouteChoosesItsDestinationTypesItsPointAndConfirms) {
  const struct {
    const char* name;
    runtime::SlotRoutine route;
    const char* destination;
    int entry_offset;
    const char* coordinates;
  } cases[] = {
      {"国旗1", FlyToFlag1, "蜻蜓王城.bmp", 24, "747,764"},
      {"国旗2", FlyToFlag2, "蜻蜓王城.bmp", 24, "918,892"},
      {"国旗3", FlyToFlag3, "蜻蜓南郊.bmp", 75, "110,109"},
      {"国旗4", FlyToFlag4, "蜻蜓边境.bmp", 108, "135,187"},
      {"国旗5", FlyToFlag5, "蜻蜓边境.bmp", 108, "253,107"},
  };
  for (const auto& c : cases) {
    trace.Clear();
    Scene& scene = SceneOf(1);
    // The confirming click of the previous case hid these pictures, and the scene is shared by all
    // cases.
    scene.Show("蜻蜓确定.bmp");
    scene.Show("确定.bmp");
    scene.Add("蜻蜓王城白.bmp", 300, 200);
    scene.Add(c.destination, 500, 300).Hidden();
    scene.Add("逗号坐标.bmp", 300, 410).Hidden();
    // The area is a single pixel, so a click even one pixel off leaves the destination hidden.
    scene.OnClickIn({300, 200 + c.entry_offset, 300, 200 + c.entry_offset}).Show(c.destination);
    scene.OnType(c.coordinates).Show("逗号坐标.bmp");
    scene.Add("国标绑银", 1100, 450);  // card 5, after 国旗5, is over at once
    Run(c.route);
    const auto clicks = trace.Clicks(1);
    ASSERT_GE(clicks.size(), 3u) << c.name << trace.Dump();
    EXPECT_EQ(clicks[0], (Point{300, 200 + c.entry_offset})) << c.name;
    EXPECT_EQ(clicks[1], (Point{300, 410})) << c.name;  // the coordinate box
    EXPECT_EQ(clicks[2], (Point{600, 450})) << c.name;  // the confirmation
    EXPECT_THAT(trace.Typed(1), ElementsAre(c.coordinates)) << c.name;
    EXPECT_THAT(trace.Moves(1), Contains(Point{796, 409})) << c.name;
    // Only 国旗5 goes on, to card 5.
    if (c.route == FlyToFlag5)
      EXPECT_EQ(trace.Statuses(1).back(), "自动打卡程序关闭") << c.name;
    else
      EXPECT_EQ(clicks.size(), 3u) << c.name;
    // Pictures left showing would make the next case look half done: 国旗1 and 国旗2 share a
    // destination, so 国旗2 could skip its choice.
    scene.Hide("蜻蜓王城白.bmp");
    scene.Hide(c.destination);
    scene.Hide("逗号坐标.bmp");
    scene.Hide("国标绑银");
  }
}

TEST_F(FlagRouteTest, WithTheDestinationChosenAndItsPointTypedItConfirmsAtOnce) {
  // Both pictures that mark a finished step show from the start, so the route neither clicks an
  // entry nor types, and one click remains.
  SceneOf(1).Add("蜻蜓南郊.bmp", 500, 300);
  SceneOf(1).Add("逗号坐标.bmp", 300, 410);
  Run(FlyToFlag3);
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{600, 450}));
  EXPECT_THAT(trace.Typed(1), IsEmpty());
}

TEST_F(FlagRouteTest, WithoutTheRoyalCityItWaitsWithTheMouseAsideUntilTheStop) {
  SceneOf(1).At(5000).Do([&] { StopSlot(1); });
  Run(FlyToFlag4);
  EXPECT_THAT(trace.Clicks(1), IsEmpty());
  const auto moves = trace.Moves(1);
  // Ten moves within 5000 ms show that the route keeps polling; the check also keeps begin() + 1
  // below within the vector.
  ASSERT_GE(moves.size(), 10u);
  // The first move closes the opening of the teleport item.
  EXPECT_THAT(std::vector<Point>(moves.begin() + 1, moves.end()), Each(Point{796, 409}));
  // After the stop at 5000 ms the route has at most 300 ms left to return.
  EXPECT_LE(Now(), 5300);
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止"));
}

TEST_F(FlagRouteTest, AStoppedFlagFiveConfirmsNothingAndPlaysNoCard) {
  StopSlot(1);
  // Destination and point are ready, so nothing but the stop keeps the route from confirming.
  SceneOf(1).Add("蜻蜓边境.bmp", 500, 300);
  SceneOf(1).Add("逗号坐标.bmp", 300, 410);
  Run(FlyToFlag5);
  EXPECT_THAT(trace.Lines(1, {Op::Move, Op::LeftClick, Op::Type}), IsEmpty());
}

}  // namespace
}  // namespace orvo::tasks::combat
