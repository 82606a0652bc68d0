// The carriage task: 组合框12's table and the country-carriage raid with its revival companion.

#include "tasks/activities/carriage_tasks.h"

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

constexpr char kCarriageList[] =
    R"(|国家车\\1.bmp|国家车\\2.bmp|国家车\\3.bmp|国家车\\4.bmp|国家车\\5.bmp|国家车\\6.bmp|)"
    R"(国家车\\7.bmp|国家车\\8.bmp)";

class CarriageTaskTest : public testing::TaskTest {
 protected:
  CarriageTaskTest() : TaskTest(2, 2) {
    Mark(1, "开始运行1");
    SceneOf(1).Add(R"(日常活动\\日常活动.bmp)", 640, 10);
  }
  void Run(const std::string& text) {
    form.SetText("组合框12", text);
    runtime::Slot s = SlotOf(1);
    RunCarriageTask(s);
  }
  // Stops the slot and lets its support threads end.
  void EndCompanions() {
    const auto threads = tables.WorkerThreads.Snapshot();
    if (threads.empty()) return;
    StopSlot(1);
    for (const auto& thread : threads) RunUntilFinished(thread);
    tables.WorkerThreads.Clear();
  }
  // The slot's searches other than the revival companion's.
  std::vector<std::string> OwnSearches() {
    std::vector<std::string> out;
    for (const std::string& list : trace.Searches(1))
      if (list != runtime::kReviveList) out.push_back(list);
    return out;
  }
};

TEST_F(CarriageTaskTest, EveryItemOfTheListHasARowAndTheTypedTextsToo) {
  testing::ExpectEveryItemDispatched("组合框12", CarriageTaskRows(),
                                     {"无限原地复活", "领奇遇宝箱开启", "活跃120宝箱领取"});
}

TEST_F(CarriageTaskTest, EachTextRunsItsScriptAndLeavesItsText) {
  const std::string kClose = runtime::kLongCloseList;
  const struct {
    const char* text;
    std::string first_search;  // the first search other than the companion's; "" for none
    std::string then_search;   // a later search that tells the script apart; "" for none
    bool until_stop;           // runs until the slot is stopped
    const char* cell;
  } cases[] = {
      {"发家致富功能", kCarriageList, "", false, "当前屏幕没有国家车哦"},
      {"海妖AI打", "", "", false, "暂不支持海妖AI打"},  // nothing reaches the game
      {"无限原地复活", runtime::kReviveList, "", true, "打架结束了？"},
      {"领奇遇宝箱开启", kClose, R"(日常活动\\奇遇.bmp|日常活动\\奇遇1.bmp|)", false,
       "打出日常y10"},
      {"活跃120宝箱领取", kClose,
       R"(日常活动\\每日任务\\每日任务.bmp|日常活动\\每日任务\\每日任务选中装填.bmp|)", false,
       "打出日常y10"},
      {"海妖AI打 ", "", "", false, "开始运行1"},
      {"发家致富", "", "", false, "开始运行1"},
      {"", "", "", false, "开始运行1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Mark(1, "开始运行1");
    if (c.until_stop) SceneOf(1).At(Now() + 3000).Do([&] { StopSlot(1); });
    Run(c.text);
    EXPECT_EQ(Cell(1), c.cell) << trace.Dump();
    const std::vector<std::string> searches =
        c.first_search == runtime::kReviveList ? trace.Searches(1) : OwnSearches();
    EXPECT_EQ(searches.empty() ? "" : searches.front(), c.first_search);
    if (!c.then_search.empty()) {
      EXPECT_THAT(searches, Contains(c.then_search));
    }
    if (c.first_search.empty()) {
      const std::vector<std::string> lines = trace.Lines(1);
      if (std::string(c.cell) == "开始运行1") {
        EXPECT_THAT(lines, IsEmpty());
      } else {
        EXPECT_THAT(lines, ElementsAre(std::string("status ") + c.cell));
      }
    }
    EndCompanions();
  }
}

TEST_F(CarriageTaskTest, TheRaidAttacksEachCarriageUntilNoneIsLeft) {
  // The loose match finds carriages that a strict search would miss.
  SceneOf(1).AddButton(R"(国家车\\3.bmp)", 400, 300).Match(0.4);
  SceneOf(1).AddButton(R"(国家车\\7.bmp)", 900, 600).Match(0.4);
  Run("发家致富功能");
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{400, 300}, Point{900, 600}));
  EXPECT_EQ(trace.Keys(1), (std::vector<int>{50, 65, 50, 65}));
  EXPECT_THAT(trace.Statuses(1),
              ElementsAre("打出国家车x400", "打出国家车y300", "打出国家车x900", "打出国家车y600",
                          "当前屏幕没有国家车哦"));
  const auto finds = trace.Of(Op::Find, 1);
  std::vector<const std::decay_t<decltype(finds.front())>*> raids;
  for (const auto& e : finds)
    if (e.text == kCarriageList) raids.push_back(&e);
  ASSERT_EQ(raids.size(), 3u);  // two carriages, then none left
  for (const auto* e : raids) {
    EXPECT_EQ(e->similarity, 0.3);
    EXPECT_EQ(e->delta, "000000");
    EXPECT_EQ((std::vector<int>{e->region.x1, e->region.y1, e->region.x2, e->region.y2}),
              (std::vector<int>{183, 125, 1280, 800}));
  }
  // The list keeps its empty first name, so 3.bmp is at index 3.
  EXPECT_EQ(raids.front()->result, "3|400|300");
  EndCompanions();
}

TEST_F(CarriageTaskTest, WithNoCarriageTheRaidEndsButItsCompanionRevivesUntilTheStop) {
  // The scene is set up before any thread uses it: dead, so the companion clicks the revive
  // button, and the slot is stopped at the tenth click.
  SceneOf(1).Add("复活.bmp", 500, 400);
  SceneOf(1).OnClick("复活.bmp").Nth(10).Do([&] { StopSlot(1); });
  Run("发家致富功能");
  EXPECT_THAT(trace.Statuses(1), ElementsAre("当前屏幕没有国家车哦"));
  EXPECT_THAT(OwnSearches(), ElementsAre(kCarriageList));
  ASSERT_EQ(tables.WorkerThreads.Count(), 1u);
  const runtime::ThreadHandlePtr companion = tables.WorkerThreads.At(0);
  EXPECT_TRUE(tables.SupportThreads.Running(1, runtime::kReviveSupport));

  // A second raid while the companion runs starts no second one.
  Run("发家致富功能");
  EXPECT_EQ(tables.WorkerThreads.Count(), 1u);
  const std::size_t revived_during_the_raids = trace.Of(Op::LeftClick, 1).size();

  // Both raids have ended; the companion goes on reviving until the stop.
  RunUntilFinished(companion);
  const auto revives = trace.Of(Op::LeftClick, 1);
  EXPECT_LT(revived_during_the_raids, 10u);
  EXPECT_EQ(revives.size(), 10u);
  for (const auto& click : revives) EXPECT_EQ(click.point, (Point{500, 400}));
  EXPECT_FALSE(tables.SupportThreads.Running(1, runtime::kReviveSupport));
  EXPECT_THAT(trace.Statuses(1), Not(Contains("打架结束了？")));
}

TEST_F(CarriageTaskTest, AStoppedSlotRaidsNothing) {
  SceneOf(1).Add(R"(国家车\\1.bmp)", 400, 300);
  StopSlot(1);
  Run("发家致富功能");
  EXPECT_THAT(OwnSearches(), IsEmpty());
  EXPECT_THAT(trace.Clicks(1), IsEmpty());
  EXPECT_THAT(trace.Keys(1), IsEmpty());
}

}  // namespace
}  // namespace orvo::tasks::activities
