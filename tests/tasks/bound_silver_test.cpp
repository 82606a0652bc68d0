#include "tasks/combat/bound_silver.h"

#include "task_test.h"

namespace orvo::tasks::combat {
namespace {

using runtime::Point;
using testing::Scene;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::Field;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Op;

constexpr const char kSister2[] = R"(huanbangyintu\\福利姐姐2.bmp)";
constexpr const char kExchange[] = R"(huanbangyintu\\工资兑换银子.bmp)";

class BoundSilverTest : public testing::TaskTest {
 protected:
  BoundSilverTest() : TaskTest(1, 1) {
    Mark(1, "运行中");
    SceneOf(1).Add("a11.bmp", 300, 200);  // the teleport panel is open
  }
  void Run() {
    runtime::Slot s = SlotOf(1);
    ExchangeBoundSilver(s);
  }
};

TEST_F(BoundSilverTest, WithTheDestinationReadyItAsksTheNpcForFiveHundred) {
  Scene& scene = SceneOf(1);
  scene.Add("蜻蜓王城.bmp", 400, 150);
  scene.Add("逗号坐标.bmp", 400, 350);
  scene.Add(kSister2, 700, 300);
  scene.Add(kExchange, 100, 120);
  scene.AddButton("确定3.bmp", 640, 480);
  Run();
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{700, 300}, Point{100, 120}, Point{640, 480}))
      << trace.Dump();
  EXPECT_THAT(trace.Keys(1), ElementsAre(53, 48, 48, 27, 27, 27));
  EXPECT_THAT(trace.Typed(1), IsEmpty());
  EXPECT_THAT(trace.Statuses(1), ElementsAre("寻找福利姐姐中", "找到福利姐姐", "换绑银中500"));
  // The NPC's list ends with an empty name, and its folder separators are two backslashes.
  EXPECT_THAT(trace.Searches(1),
              Contains(R"(huanbangyintu\\福利姐姐.bmp|huanbangyintu\\福利姐姐1.bmp|)"
                       R"(huanbangyintu\\福利姐姐2.bmp|huanbangyintu\\福利姐姐3.bmp|)"
                       R"(huanbangyintu\\福利姐姐4.bmp|)"));
  EXPECT_THAT(trace.Of(Op::Find, 1),
              Contains(AllOf(Field(&testing::TraceEvent::text,
                                   "确定.bmp|确定1.bmp|确定2.bmp|确定3.bmp|确定4.bmp|确定5.bmp"),
                             Field(&testing::TraceEvent::similarity, 0.8))));
}

TEST_F(BoundSilverTest, ChoosesTheRoyalCityAndTypesTheNpcsSpot) {
  Scene& scene = SceneOf(1);
  scene.Add("蜻蜓王城白.bmp", 300, 200);
  scene.Add("蜻蜓王城.bmp", 300, 200).Hidden();
  scene.Add("逗号坐标.bmp", 300, 410).Hidden();
  scene.OnClickIn({290, 220, 340, 230}).Show("蜻蜓王城.bmp");
  scene.OnType("882,474").Show("逗号坐标.bmp");
  SceneOf(1).At(30000).Do([&] { StopSlot(1); });  // the NPC never shows
  Run();
  const auto clicks = trace.Clicks(1);
  ASSERT_GE(clicks.size(), 2u) << trace.Dump();
  EXPECT_EQ(clicks[0], (Point{300, 224}));  // the entry
  EXPECT_EQ(clicks[1], (Point{300, 410}));  // the coordinate box below it
  const auto typed = trace.Of(Op::Type, 1);
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0].text, "882,474");
  EXPECT_EQ(typed[0].window, 1001u);
}

TEST_F(BoundSilverTest, NeverFindingTheNpcItLooksUntilTheStop) {
  SceneOf(1).Add("蜻蜓王城.bmp", 400, 150);
  SceneOf(1).Add("逗号坐标.bmp", 400, 350);
  SceneOf(1).At(20000).Do([&] { StopSlot(1); });
  Run();
  std::vector<std::string> statuses = trace.Statuses(1);
  ASSERT_GE(statuses.size(), 10u);
  EXPECT_EQ(statuses.back(), "停止");
  statuses.pop_back();
  EXPECT_THAT(statuses, Each(std::string("寻找福利姐姐中")));
  EXPECT_THAT(trace.Clicks(1), IsEmpty());
  EXPECT_THAT(trace.Keys(1), IsEmpty());
  EXPECT_GE(Now(), 20000);
  EXPECT_LE(Now(), 21400);
  EXPECT_EQ(Cell(1), "停止");
}

TEST_F(BoundSilverTest, AStoppedSlotStillConfirmsTheTeleportThenEnds) {
  Scene& scene = SceneOf(1);
  scene.Add("蜻蜓确定.bmp", 500, 400);
  scene.AddButton("确定.bmp", 600, 450);
  scene.OnClick("确定.bmp").Hide("蜻蜓确定.bmp");
  StopSlot(1);
  Run();
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{600, 450})) << trace.Dump();
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止"));
  EXPECT_THAT(trace.Keys(1), IsEmpty());
}

}  // namespace
}  // namespace orvo::tasks::combat
