// The exchange and equipment tasks: the tables of 组合框11 and 组合框15, the seal exchange's
// fourth tier, and the divine gourd.

#include "tasks/activities/exchange_tasks.h"

#include "runtime/screen_actions.h"
#include "support/dispatch_check.h"
#include "task_test.h"
#include "tasks/activities/divine_gourd.h"
#include "tasks/combat/key_tasks.h"

namespace orvo::tasks::activities {
namespace {

using runtime::Point;
using testing::Op;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kSealTab[] = R"(新区功能\\封印兑换\\新区封印兑换1.bmp)";
constexpr char kTier4Title[] = R"(新区功能\\封印兑换\\四阶\\标题4.bmp)";
constexpr char kFamily[] = R"(新区功能\\封印兑换\\一阶\\神兵移速\\家族.bmp)";
constexpr char kShop[] = R"(新区功能\\封印兑换\\一阶\\神兵移速\\家族商城.bmp)";
constexpr char kSpirit[] = R"(新区功能\\封印兑换\\一阶\\神兵移速\\玄兵灵6000.bmp)";
constexpr char kPackBought[] = "兵玄灵包";

constexpr char kRetryText[] = "检测到玄兵灵不足6000，可能你手动兑换了哦";

// The tests run on slot 1, each task taking its text from the form and its pictures from the
// scene. A fresh scene holds just the daily-activity icon, so a test must add the other sprites
// its script waits for.
class ExchangeTaskTest : public testing::TaskTest {
 protected:
  // Every cell starts as "开始运行1", which the tests later read as "the task wrote nothing here". The
  // icon at (640, 10) is the source of the statuses "打出日常x640" and "打出日常y10".
  ExchangeTaskTest() : TaskTest(4, 4) {
    for (int slot = 1; slot <= 4; ++slot) {
      Mark(slot, "开始运行1");
      SceneOf(slot).Add(R"(日常活动\\日常活动.bmp)", 640, 10);
    }
  }
  void ShowExchange(int slot) {
    SceneOf(slot).Add(kSealTab, 200, 150);
    SceneOf(slot).Add(kTier4Title, 520, 195);
  }
  // The last entry is text rather than a picture: the gourd script looks for it with a text
  // search, after buying.
  void ShowFamilyShop(int slot) {
    SceneOf(slot).Add(kFamily, 350, 650);
    SceneOf(slot).Add(kShop, 900, 600);
    SceneOf(slot).Add(kSpirit, 850, 620);
    SceneOf(slot).Add(kPackBought, 1100, 500);
  }
  // The task receives only the slot, so the form has to hold the text before the call.
  void RunExchange(const std::string& text, int slot = 1) {
    form.SetText("组合框11", text);
    runtime::Slot s = SlotOf(slot);
    RunExchangeTask(s);
  }
  void RunTier1(const std::string& text, int slot = 1) {
    form.SetText("组合框15", text);
    runtime::Slot s = SlotOf(slot);
    RunTier1Task(s);
  }
};

TEST_F(ExchangeTaskTest, EveryItemOfBothListsHasARowAndTheTypedTextsToo) {
  testing::ExpectEveryItemDispatched(
      "组合框11", ExchangeTaskRows(),
      {"日日惊喜宝箱30天", "无限原地复活", "领奇遇宝箱开启", "活跃120宝箱领取"});
  testing::ExpectEveryItemDispatched("组合框15", Tier1TaskRows(),
                                     {"2键", "F2键", "F1键", "无限按A"});
}

// An empty first_search marks a text that must do nothing. "兑换风火蒲团*100" differs from the first row
// only by the missing 券, which shows that a near match is not enough.
TEST_F(ExchangeTaskTest, EachExchangeTextRunsItsScriptAndLeavesItsText) {
  ShowExchange(1);
  const std::string kClose = runtime::kLongCloseList;
  const struct {
    const char* text;
    std::string first_search;
    std::string then_search;
    std::vector<int> keys;
    bool until_stop;
    const char* cell;
  } cases[] = {
      {"兑换风火蒲团*100券", kClose, kTier4Title, {}, false, "所有号兑换到最大上限"},
      {"日日惊喜宝箱30天", kClose, R"(日常活动\\宝箱.bmp|日常活动\\宝箱1.bmp)", {66}, false,
       "抽奖完成"},
      {"无限原地复活", runtime::kReviveList, "", {}, true, "打架结束了？"},
      {"领奇遇宝箱开启", kClose, R"(日常活动\\奇遇.bmp|日常活动\\奇遇1.bmp|)", {}, false,
       "打出日常y10"},
      {"活跃120宝箱领取", kClose,
       R"(日常活动\\每日任务\\每日任务.bmp|日常活动\\每日任务\\每日任务选中装填.bmp|)", {}, false,
       "打出日常y10"},
      {"兑换风火蒲团*100", "", "", {}, false, "开始运行1"},
      {"", "", "", {}, false, "开始运行1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The rows share slot 1 and one of them stops it, so the running text has to be restored
    // before each row.
    Mark(1, "开始运行1");
    // The clock carries on from row to row, so the stop is set relative to now. The script's
    // closing text then replaces the stop's "停止" in the cell.
    if (c.until_stop) SceneOf(1).At(Now() + 3000).Do([&] { StopSlot(1); });
    RunExchange(c.text);
    EXPECT_EQ(Cell(1), c.cell) << trace.Dump();
    const std::vector<std::string> searches = trace.Searches(1);
    // The empty case is handled apart because front() on an empty vector is undefined.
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

// The keys are virtual-key codes: 50 is the 2 key, 112 is F1 and 113 is F2. "2键 " with its
// trailing space must match no row.
TEST_F(ExchangeTaskTest, EachTier1TextRunsItsScriptAndLeavesItsText) {
  ShowFamilyShop(1);
  const struct {
    const char* text;
    std::vector<int> keys;
    bool searches;  // searches anything
    const char* cell;
  } cases[] = {
      {"激活神兵葫芦_需要兄弟团币和功勋值", {79, 8, 54, 48, 48}, true, "检测到已经兑换成功兵玄灵包"},
      {"2键", {50}, false, "已经按2了"},
      {"F2键", {113}, false, "已经按F2了"},
      {"F1键", {112}, false, "已经按F1了"},
      {"识别功能开启", {}, true, "开始运行1"},  // only the popups are closed
      {"F3键", {}, false, "开始运行1"},          // a key of the other key list
      {"1键", {}, false, "开始运行1"},
      {"2键 ", {}, false, "开始运行1"},
      {"", {}, false, "开始运行1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Mark(1, "开始运行1");
    RunTier1(c.text);
    EXPECT_EQ(Cell(1), c.cell) << trace.Dump();
    EXPECT_EQ(trace.Keys(1), c.keys);
    EXPECT_EQ(!trace.Searches(1).empty(), c.searches);
    // A row with neither keys nor searches must leave the trace wholly empty, not merely free of
    // key presses.
    if (c.keys.empty() && !c.searches) {
      EXPECT_THAT(trace.Lines(1), IsEmpty());
    }
  }
  // The popup closing: a slow pause on either side, and no other input.
  Mark(1, "开始运行1");
  // The rows above have already moved the clock, so only the difference counts. The 400 to 1600 ms
  // cover both pauses together, 200 to 800 ms each on average.
  const std::int64_t start = Now();
  RunTier1("识别功能开启");
  EXPECT_THAT(trace.Searches(1), ElementsAre(runtime::kLongCloseList));
  EXPECT_GE(Now() - start, 400);
  EXPECT_LE(Now() - start, 1600);
}

TEST_F(ExchangeTaskTest, EndlessAStartsOneKeyThreadAndLeavesTheCell) {
  // Set up before the key thread uses the scene; game time moves only once the test waits.
  SceneOf(1).At(2000).Do([&] { StopSlot(1); });
  RunTier1("无限按A");
  EXPECT_EQ(Now(), 0);
  ASSERT_EQ(tables.WorkerThreads.Count(), 1u);
  EXPECT_TRUE(tables.SupportThreads.Running(1, combat::kHoldASupport));
  // A second request while the key thread is running must not start another: the count stays at 1.
  RunTier1("无限按A");
  EXPECT_EQ(tables.WorkerThreads.Count(), 1u);
  EXPECT_EQ(Cell(1), "开始运行1");
  const runtime::ThreadHandlePtr keys = tables.WorkerThreads.At(0);
  // Waiting moves the clock past 2000, where the stop ends the thread. The thread writes its own
  // closing text, which is why the cell changes only now.
  RunUntilFinished(keys);
  EXPECT_EQ(Cell(1), "退出无线按A");
}

TEST_F(ExchangeTaskTest, TheFourthTierShowsWhereItClicksAndClosesWithTheExchangeText) {
  ShowExchange(1);
  RunExchange("兑换风火蒲团*100券");
  EXPECT_THAT(trace.Statuses(1),
              ElementsAre("打出日常x640", "打出日常y10", "打出封印x200", "打出封印y150",
                          "打出封印x520", "打出封印y195", "所有号兑换到最大上限"));
  // The daily icon is clicked 20 pixels right of and below where it was found, (640, 10) giving
  // (660, 30); the tab and the title are clicked exactly where found.
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{660, 30}, Point{200, 150}, Point{520, 195}));
}

TEST_F(ExchangeTaskTest, AMissingTierTitleIsWaitedForUntilTheStop) {
  SceneOf(1).Add(kSealTab, 200, 150);
  SceneOf(1).At(20000).Do([&] { StopSlot(1); });
  RunExchange("兑换风火蒲团*100券");
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{660, 30}, Point{200, 150}));
  EXPECT_EQ(trace.Searches(1).back(), kTier4Title);
  // The stop comes at 20000, so the wait for the title has to notice it within 400 ms.
  EXPECT_LT(Now(), 20400);
  // The closing text is written even after a stop, so it follows "停止" as the last status.
  const std::vector<std::string> statuses = trace.Statuses(1);
  ASSERT_GE(statuses.size(), 2u);
  EXPECT_THAT(std::vector<std::string>(statuses.end() - 2, statuses.end()),
              ElementsAre("停止", "所有号兑换到最大上限"));
}

TEST_F(ExchangeTaskTest, TheGourdBuysSixHundredAfterARetry) {
  // The first pass scrolls but finds no 玄兵灵6000: it tells so and starts over.
  ShowFamilyShop(1);
  SceneOf(1).Hide(kSpirit);
  // The search that brings the sprite up still misses it, so the first pass fails and the second
  // succeeds.
  SceneOf(1).OnSearch(kSpirit).Once().Show(kSpirit);
  runtime::Slot s = SlotOf(1);
  ActivateDivineGourd(s);
  EXPECT_THAT(trace.Statuses(1),
              ElementsAre("家族X=350家族Y=650", "商城X=900商城Y=600", "跳出下滑循环", kRetryText,
                          "家族X=350家族Y=650", "商城X=900商城Y=600", "跳出下滑循环",
                          "进入玄兵灵兑换", "玄兵灵6000X=850玄兵灵6000Y=620",
                          "检测到已经兑换成功兵玄灵包"));
  // O opens the family panel; Backspace and "600" type the quantity, 800 ms apart.
  EXPECT_EQ(trace.Keys(1), (std::vector<int>{79, 8, 54, 48, 48}));
  const auto keys = trace.Of(Op::KeyPress, 1);
  // Starts at 2 because the gap between O (index 0) and Backspace (index 1) spans the whole failed
  // first pass. O is pressed once, ahead of the retry loop.
  for (std::size_t i = 2; i < keys.size(); ++i) EXPECT_EQ(keys[i].at_ms - keys[i - 1].at_ms, 800);
  // Both passes click the family button and the shop, but only the second reaches the item,
  // clicked 15 pixels below its place: 620 gives 635.
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{350, 650}, Point{900, 600}, Point{350, 650},
                                           Point{900, 600}, Point{850, 635}));
  // Each pass scrolls 26 steps, whether or not the item then shows.
  EXPECT_EQ(trace.Of(Op::Wheel, 1).size(), 2u * 26u);
  // The bought pack is looked for as green text.
  const auto texts = trace.Of(Op::FindText, 1);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "兵玄灵包");
  EXPECT_EQ(texts[0].delta, "00ff00-000000|00ff46-000000");
}

TEST_F(ExchangeTaskTest, TheGourdRetriesWhenThePackNeverShows) {
  ShowFamilyShop(1);
  SceneOf(1).Hide(kPackBought);
  // Each pass searches for the item once, so the third search falls in the third pass.
  SceneOf(1).OnSearch(kSpirit).Nth(3).Do([&] { StopSlot(1); });
  runtime::Slot s = SlotOf(1);
  ActivateDivineGourd(s);
  // Three passes typed "600"; the stop lands in the third, which still ends with its retry text
  // unwritten.
  int retries = 0;
  for (const std::string& text : trace.Statuses(1)) retries += text == kRetryText;
  EXPECT_EQ(retries, 2);
  // One O, then four keys for each of three passes, 13 in all: the stopped pass still types its
  // quantity.
  EXPECT_EQ(trace.Keys(1), (std::vector<int>{79, 8, 54, 48, 48, 8, 54, 48, 48, 8, 54, 48, 48}));
  EXPECT_EQ(Cell(1), "停止");
}

TEST_F(ExchangeTaskTest, TheGourdWithNoFamilyButtonSearchesUntilTheStopWritingNothing) {
  // A stop that lands in a search loop with no wait: the search itself triggers it.
  SceneOf(1).OnSearch(kFamily).Nth(50).Do([&] { StopSlot(1); });
  runtime::Slot s = SlotOf(1);
  ActivateDivineGourd(s);
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止"));
  std::vector<std::string> searches = trace.Searches(1);
  EXPECT_EQ(searches.front(), runtime::kLongCloseList);
  searches.erase(searches.begin());
  // Exactly 50 shows that the loop tests the stop before searching again.
  EXPECT_EQ(searches.size(), 50u);
  EXPECT_THAT(searches, Each(std::string(kFamily)));
  EXPECT_EQ(trace.Keys(1), std::vector<int>{79});
}

}  // namespace
}  // namespace orvo::tasks::activities
