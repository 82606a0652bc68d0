// The brotherhood and reward tasks: 组合框9's table, the daily surprise chest, the two attacks,
// and the worker of the hidden 测试 button.

#include "tasks/activities/brotherhood_tasks.h"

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

constexpr char kMinisterList[] =
    R"(新区功能\\兄弟会任务\\大臣.bmp|新区功能\\兄弟会任务\\大臣1.bmp)";
constexpr char kFamilyCarriageList[] =
    R"(新区功能\\兄弟会任务\\家族车.bmp|新区功能\\兄弟会任务\\家族车1.bmp|)"
    R"(新区功能\\兄弟会任务\\家族车2.bmp)";
constexpr char kSurpriseChestList[] = R"(日常活动\\宝箱.bmp|日常活动\\宝箱1.bmp)";
constexpr char kLottery[] = R"(日常活动\\抽奖.bmp)";

class BrotherhoodTaskTest : public testing::TaskTest {
 protected:
  BrotherhoodTaskTest() : TaskTest(4, 4) {
    for (int slot = 1; slot <= 4; ++slot) Mark(slot, "开始运行1");
  }
  // A screen on which every script of the table finishes: the bound-silver exchange's teleport
  // and NPC, the daily-activity icon, the bag's chest, the minister and the family carriage.
  void ShowEverything(int slot) {
    testing::Scene& scene = SceneOf(slot);
    scene.Add("a11.bmp", 300, 120);
    scene.Add("蜻蜓王城.bmp", 400, 150);
    scene.Add("逗号坐标.bmp", 400, 360);
    scene.Add(R"(huanbangyintu\\福利姐姐.bmp)", 700, 300);
    scene.Add(R"(huanbangyintu\\工资兑换银子.bmp)", 100, 120);
    scene.Add(R"(日常活动\\日常活动.bmp)", 640, 10);
    scene.Add(R"(日常活动\\宝箱1.bmp)", 600, 500);
    scene.Add(R"(新区功能\\兄弟会任务\\大臣1.bmp)", 300, 200);
    scene.Add(R"(新区功能\\兄弟会任务\\家族车2.bmp)", 700, 400);
  }
  void Run(const std::string& text, int slot = 1) {
    form.SetText("组合框9", text);
    runtime::Slot s = SlotOf(slot);
    RunBrotherhoodTask(s);
  }
  std::int64_t StatusAt(int slot, const std::string& text) {
    for (const auto& e : trace.Of(Op::Status, slot))
      if (e.text == text) return e.at_ms;
    ADD_FAILURE() << "no status " << text;
    return -1;
  }
};

TEST_F(BrotherhoodTaskTest, EveryItemOfTheListHasARow) {
  testing::ExpectEveryItemDispatched("组合框9", BrotherhoodTaskRows());
}

TEST_F(BrotherhoodTaskTest, EachTextRunsItsScriptAndLeavesItsText) {
  ShowEverything(1);
  const std::string kClose = runtime::kLongCloseList;
  const struct {
    const char* text;
    std::string first_search;  // "" for none
    std::string then_search;   // a later search that tells the script apart
    std::vector<int> keys;
    bool until_stop;
    const char* cell;
  } cases[] = {
      {"换绑银", "a11.bmp", "", {53, 48, 48, 27, 27, 27}, false, "所有号兑换到最大上限"},
      {"日日惊喜宝箱30天", kClose, kSurpriseChestList, {66}, false, "抽奖完成"},
      {"无限原地复活", runtime::kReviveList, "", {}, true, "打架结束了？"},
      {"领奇遇宝箱开启", kClose, R"(日常活动\\奇遇.bmp|日常活动\\奇遇1.bmp|)", {}, false,
       "打出日常y10"},
      {"活跃120宝箱领取", kClose,
       R"(日常活动\\每日任务\\每日任务.bmp|日常活动\\每日任务\\每日任务选中装填.bmp|)", {}, false,
       "打出日常y10"},
      {"兄弟会砍大臣", kMinisterList, "", {49, 65}, false, "已经攻击大臣"},
      {"兄弟会砍家族车", kFamilyCarriageList, "", {49, 65}, false, "已经攻击大臣"},
      {"兄弟会砍大臣 ", "", "", {}, false, "开始运行1"},
      {"兄弟会", "", "", {}, false, "开始运行1"},
      {"", "", "", {}, false, "开始运行1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Mark(1, "开始运行1");
    if (c.until_stop) SceneOf(1).At(Now() + 3000).Do([&] { StopSlot(1); });
    Run(c.text);
    EXPECT_EQ(Cell(1), c.cell) << trace.Dump();
    const std::vector<std::string> searches = trace.Searches(1);
    EXPECT_EQ(searches.empty() ? "" : searches.front(), c.first_search);
    if (!c.then_search.empty()) {
      EXPECT_THAT(searches, Contains(c.then_search));
    }
    EXPECT_EQ(trace.Keys(1), c.keys);
    if (c.first_search.empty()) {
      EXPECT_THAT(trace.Lines(1), IsEmpty());
    }
  }
}

TEST_F(BrotherhoodTaskTest, TheSurpriseChestWithAndWithoutItsLottery) {
  const struct {
    const char* name;
    int slot;
    bool chest, lottery;
    std::vector<std::string> searches;  // after the two closings of the start
    std::vector<Point> right_clicks, clicks;
  } cases[] = {
      {"no chest in the bag", 1, false, false,
       {kSurpriseChestList, runtime::kLongCloseList, runtime::kLongCloseList}, {}, {}},
      {"chest, no lottery", 2, true, false,
       {kSurpriseChestList, kLottery, runtime::kLongCloseList, runtime::kLongCloseList},
       {{600, 520}}, {}},
      {"chest and lottery", 3, true, true,
       {kSurpriseChestList, kLottery, runtime::kLongCloseList, runtime::kLongCloseList},
       {{600, 520}}, {{500, 300}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.chest) SceneOf(c.slot).Add(R"(日常活动\\宝箱.bmp)", 600, 500);
    if (c.lottery) SceneOf(c.slot).Add(kLottery, 500, 300);
    form.SetText("组合框9", "日日惊喜宝箱30天");
    runtime::Slot s = SlotOf(c.slot);
    const std::int64_t start = Now();
    RunBrotherhoodTask(s);
    std::vector<std::string> searches = trace.Searches(c.slot);
    ASSERT_GE(searches.size(), 2u);
    EXPECT_EQ(searches[0], runtime::kLongCloseList);
    EXPECT_EQ(searches[1], runtime::kLongCloseList);
    EXPECT_EQ(std::vector<std::string>(searches.begin() + 2, searches.end()), c.searches);
    EXPECT_EQ(trace.Keys(c.slot), std::vector<int>{66});
    EXPECT_EQ(trace.RightClicks(c.slot), c.right_clicks);
    EXPECT_EQ(trace.Clicks(c.slot), c.clicks);
    EXPECT_EQ(Cell(c.slot), "抽奖完成");
    // Without a chest it gives up at once; with one it waits five seconds before closing.
    if (c.chest) {
      EXPECT_GE(Now() - start, 5000);
    } else {
      EXPECT_LT(Now() - start, 1000);
    }
  }
}

TEST_F(BrotherhoodTaskTest, TheTwoAttacksShareTheirWordsAndOnlyTheMinisterShowsWhere) {
  SceneOf(1).Add(R"(新区功能\\兄弟会任务\\大臣.bmp)", 300, 200);
  SceneOf(2).Add(R"(新区功能\\兄弟会任务\\家族车1.bmp)", 700, 400);
  form.SetText("组合框9", "兄弟会砍大臣");
  runtime::Slot minister = SlotOf(1);
  RunBrotherhoodTask(minister);
  form.SetText("组合框9", "兄弟会砍家族车");
  runtime::Slot carriage = SlotOf(2);
  RunBrotherhoodTask(carriage);

  EXPECT_THAT(trace.Statuses(1), ElementsAre("已经找找到大臣", "大臣x+300大臣y200", "已经攻击大臣"));
  EXPECT_THAT(trace.Statuses(2), ElementsAre("已经找找到大臣", "已经攻击大臣"));
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{300, 200}, Point{300, 200}));
  EXPECT_THAT(trace.Clicks(2), ElementsAre(Point{700, 400}, Point{700, 400}));
  EXPECT_EQ(trace.Keys(1), (std::vector<int>{49, 65}));
  EXPECT_EQ(trace.Keys(2), (std::vector<int>{49, 65}));
  // The minister's coordinates stay two seconds before the second click.
  const auto clicks = trace.Of(Op::LeftClick, 1);
  EXPECT_GE(clicks[1].at_ms - StatusAt(1, "大臣x+300大臣y200"), 2000);
}

TEST_F(BrotherhoodTaskTest, AnAttackWithNoTargetSearchesUntilTheStopAndLeavesTheCell) {
  SceneOf(1).At(10000).Do([&] { StopSlot(1); });
  form.SetText("组合框9", "兄弟会砍家族车");
  runtime::Slot s = SlotOf(1);
  RunBrotherhoodTask(s);
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止"));
  EXPECT_THAT(trace.Clicks(1), IsEmpty());
  EXPECT_THAT(trace.Keys(1), IsEmpty());
  EXPECT_GE(trace.Searches(1).size(), 30u);  // one search per 100–300 ms pause
  EXPECT_LT(Now(), 10400);
}

TEST_F(BrotherhoodTaskTest, TheTestWorkerSendsAndWritesNothing) {
  ShowEverything(1);
  runtime::Slot s = SlotOf(1);
  RunTestWorker(s);
  EXPECT_THAT(trace.Lines(1), IsEmpty());
  EXPECT_EQ(Cell(1), "开始运行1");
  EXPECT_EQ(Now(), 0);
}

}  // namespace
}  // namespace orvo::tasks::activities
