// The two chests of the daily-activity panel, through each of their closing sequences.

#include "tasks/activities/activity_chests.h"

#include <map>

#include "runtime/screen_actions.h"
#include "task_test.h"

namespace orvo::tasks::activities {
namespace {

using runtime::Point;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr char kAdventureIcon[] = R"(日常活动\\奇遇1.bmp)";
constexpr char kAdventureClaim[] = R"(日常活动\\奇遇活动领取.bmp)";
constexpr char kAdventureOpen[] = R"(日常活动\\奇遇宝箱打开.bmp)";
constexpr char kDailyTaskPage[] = R"(日常活动\\每日任务\\每日任务选中装填.bmp)";
constexpr char kActivityChest[] = R"(日常活动\\每日任务\\每日任务宝箱1.bmp)";
constexpr char kActivityClaim[] = R"(日常活动\\每日任务\\日常活动领取.bmp)";

class ActivityChestTest : public testing::TaskTest {
 protected:
  ActivityChestTest() : TaskTest(8, 8) {
    for (int slot = 1; slot <= 8; ++slot) {
      Mark(slot, "开始运行1");
      SceneOf(slot).Add(R"(日常活动\\日常活动.bmp)", 640, 10);
    }
  }
  // The searches of a slot by short names: the panel's icon, the steps, the shared actions.
  std::vector<std::string> Searches(int slot) {
    const std::map<std::string, std::string> names = {
        {runtime::kDailyActivitiesIcon, "icon"},
        {runtime::kConfirmList, "confirm"},
        {runtime::kLongCloseList, "close"},
        {R"(日常活动\\奇遇.bmp|日常活动\\奇遇1.bmp|)", "A"},
        {R"(日常活动\\奇遇活动领取.bmp)", "B"},
        {R"(日常活动\\奇遇宝箱打开.bmp)", "C"},
        {R"(日常活动\\每日任务\\每日任务.bmp|日常活动\\每日任务\\每日任务选中装填.bmp|)", "A"},
        {R"(日常活动\\每日任务\\宝箱.bmp|日常活动\\每日任务\\宝箱1.bmp|)"
         R"(日常活动\\每日任务\\每日任务宝箱.bmp|日常活动\\每日任务\\每日任务宝箱1.bmp)",
         "B"},
        {R"(日常活动\\每日任务\\领取.bmp|日常活动\\每日任务\\日常活动领取.bmp)", "C"},
    };
    std::vector<std::string> out;
    for (const std::string& list : trace.Searches(slot)) {
      const auto name = names.find(list);
      out.push_back(name == names.end() ? list : name->second);
    }
    return out;
  }
};

// The panel's opening: two popup closings, then the icon.
const std::vector<std::string> kOpen = {"close", "close", "icon"};
// The closing sequences and the end block, as searches.
const std::vector<std::string> kTail1 = {"close", "close", "close", "close"};
const std::vector<std::string> kTail2 = {"confirm", "close", "close", "close"};
const std::vector<std::string> kEndBlock = {"close"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

TEST_F(ActivityChestTest, TheAdventureChestThroughEachOfItsEnds) {
  const Point icon{660, 30};  // the panel's icon, clicked 20 pixels inside
  const struct {
    const char* name;
    std::vector<const char*> shown;
    bool stop_at_first_click;
    std::vector<std::string> searches;
    std::vector<Point> clicks;
  } cases[] = {
      {"panel closed, no adventure icon: tail 2", {}, false, Join({kOpen, {"A"}, kTail2}), {icon}},
      {"no chest to open: tail 1",
       {kAdventureIcon, kAdventureClaim},
       false,
       Join({kOpen, {"A", "B", "C"}, kTail1}),
       {icon, {600, 620}, {950, 200}, {950, 200}, {950, 200}}},
      {"opened: confirmations, then tail 2",
       {kAdventureIcon, kAdventureClaim, kAdventureOpen},
       false,
       Join({kOpen, {"A", "B", "C", "confirm"}, kTail2}),
       {icon, {600, 620}, {950, 200}, {950, 200}, {950, 200}, {400, 560}}},
      {"stopped after the icon's click: the end block",
       {kAdventureIcon, kAdventureClaim, kAdventureOpen},
       true,
       Join({kOpen, {"A", "B"}, kEndBlock}),
       {icon, {600, 620}}},
  };
  int slot = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++slot;
    SceneOf(slot).Add(kAdventureIcon, 600, 620).Hidden();
    SceneOf(slot).Add(kAdventureClaim, 950, 200).Hidden();
    SceneOf(slot).Add(kAdventureOpen, 400, 560).Hidden();
    for (const char* sprite : c.shown) SceneOf(slot).Show(sprite);
    if (c.stop_at_first_click) {
      SceneOf(slot).OnClick(kAdventureIcon).Do([this, slot] { StopSlot(slot); });
    }
    runtime::Slot s = SlotOf(slot);
    ClaimAdventureChest(s);
    EXPECT_EQ(Searches(slot), c.searches) << trace.Dump();
    EXPECT_EQ(trace.Clicks(slot), c.clicks);
    EXPECT_EQ(Cell(slot), c.stop_at_first_click ? "停止" : "打出日常y10");
  }
}

TEST_F(ActivityChestTest, TheActivityChestThroughEachOfItsEnds) {
  const Point icon{660, 30};
  const struct {
    const char* name;
    std::vector<const char*> shown;
    bool stop_at_claim;
    std::vector<std::string> searches;
    std::vector<Point> clicks;
    const char* cell;
  } cases[] = {
      {"no daily-task page: tail 2", {}, false, Join({kOpen, {"A"}, kTail2}), {icon},
       "打出日常y10"},
      {"no claim button: tail 1",
       {kDailyTaskPage, kActivityChest},
       false,
       Join({kOpen, {"A", "B", "C"}, kTail1}),
       {icon, {200, 620}, {925, 565}},
       "打出日常y10"},
      // The claim step follows also when the chest itself is not found.
      {"no chest, claimed all the same: tail 2",
       {kDailyTaskPage, kActivityClaim},
       false,
       Join({kOpen, {"A", "B", "C", "confirm"}, kTail2}),
       {icon, {200, 620}, {500, 360}},
       "宝箱已领取哦"},
      {"claimed: tail 2",
       {kDailyTaskPage, kActivityChest, kActivityClaim},
       false,
       Join({kOpen, {"A", "B", "C", "confirm"}, kTail2}),
       {icon, {200, 620}, {925, 565}, {500, 360}},
       "宝箱已领取哦"},
      // Stopped by the claim's click: no claimed text, the end block after the confirmations.
      {"stopped at the claim: the end block",
       {kDailyTaskPage, kActivityChest, kActivityClaim},
       true,
       Join({kOpen, {"A", "B", "C", "confirm"}, kEndBlock}),
       {icon, {200, 620}, {925, 565}, {500, 360}},
       "停止"},
  };
  int slot = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++slot;
    SceneOf(slot).Add(kDailyTaskPage, 200, 620).Hidden();
    SceneOf(slot).Add(kActivityChest, 900, 540).Hidden();
    SceneOf(slot).Add(kActivityClaim, 500, 360).Hidden();
    for (const char* sprite : c.shown) SceneOf(slot).Show(sprite);
    if (c.stop_at_claim) {
      SceneOf(slot).OnClick(kActivityClaim).Do([this, slot] { StopSlot(slot); });
    }
    runtime::Slot s = SlotOf(slot);
    ClaimActivityChest(s);
    EXPECT_EQ(Searches(slot), c.searches) << trace.Dump();
    EXPECT_EQ(trace.Clicks(slot), c.clicks);
    EXPECT_EQ(Cell(slot), c.cell);
  }
}

TEST_F(ActivityChestTest, AStoppedSlotOpensThePanelNoFurtherThanItsEndBlock) {
  StopSlot(1);
  runtime::Slot s = SlotOf(1);
  ClaimActivityChest(s);
  ClaimAdventureChest(s);
  // The panel's opening gives up at once on a stopped slot; each chest then closes popups once.
  EXPECT_THAT(Searches(1), ElementsAre("close", "close"));
  EXPECT_THAT(trace.Clicks(1), ElementsAreArray(std::vector<Point>{}));
}

}  // namespace
}  // namespace orvo::tasks::activities
