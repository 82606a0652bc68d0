/*
 * Checks that the text in 组合框1 picks the routine which RunSelectedFunction runs, and that the
 * slot's status ends with the text belonging to it. A routine is recognised from outside, by its
 * key presses, its first picture search and its closing text. The status is kept in a cell and in
 * a mirror, and the later tests show where the two part: a closing text may overwrite a stop in
 * the cell while the mirror keeps it.
 */
#include "tasks/combat/function_dispatcher.h"

#include "runtime/screen_actions.h"
#include "task_test.h"

namespace orvo::tasks::combat {
namespace {

using runtime::Point;
using testing::Scene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Op;

// A game screen on which every field function finishes at once.
class FunctionDispatcherTest : public testing::TaskTest {
 protected:
  FunctionDispatcherTest() : TaskTest(2, 2) {
    TickOnly({1});
    tables.WorkerThreads.Append(Finished(1));
    Scene& scene = SceneOf(1);
    scene.Add("a11.bmp", 300, 120);
    // The destinations and the coordinate picture already show, so the flag routes need not choose
    // or type.
    scene.Add("蜻蜓王城.bmp", 400, 150);
    scene.Add("蜻蜓南郊.bmp", 400, 225);
    scene.Add("蜻蜓边境.bmp", 400, 258);
    scene.Add("逗号坐标.bmp", 400, 360);
    scene.Add("地图显.bmp", 1200, 50);
    scene.Add(R"(日常活动\\日常活动.bmp)", 640, 10);
    scene.Add("jc", 1100, 520);
    scene.Add(R"(huanbangyintu\\福利姐姐.bmp)", 700, 300);
    scene.Add(R"(huanbangyintu\\工资兑换银子.bmp)", 100, 120);
  }
  static runtime::ThreadHandlePtr Finished(int slot) {
    const runtime::ThreadHandlePtr done = runtime::StartThread([](int) {}, slot);
    // Waiting here makes the handle finished before it enters the table; otherwise its state would
    // depend on thread timing.
    done->WaitUntilFinished();
    return done;
  }
  void Run(const std::string& text) {
    // Marking the slot anew removes the closing text of the previous case, so each run starts from
    // the same status.
    Mark(1, "开始运行");
    form.SetText("组合框1", text);
    runtime::Slot s = SlotOf(1);
    RunSelectedFunction(s);
  }
};

// Several routines share their first search, such as the five flag routes with a11.bmp, and are
// told apart by the closing text alone.
TEST_F(FunctionDispatcherTest, EachTextRunsItsFunctionAndClosesWithItsText) {
  const std::string kClose = runtime::kLongCloseList;
  const struct {
    const char* text;
    std::vector<int> keys;     // KeyPress codes
    std::string first_search;  // the first picture search, "" for none
    const char* closing;       // the last status text
  } cases[] = {
      {"上马", {84}, "", "上马完毕"},
      {"国旗1", {}, "a11.bmp", "国旗1到达"},
      {"国旗2", {}, "a11.bmp", "国旗2到达"},
      {"一键猜拳", {}, kClose, "猜拳完毕"},
      {"叉号", {}, kClose, "叉号完毕"},
      {"国旗3", {}, "a11.bmp", "国旗3到达"},
      {"国旗4", {}, "a11.bmp", "国旗4到达"},
      {"国旗5", {}, "a11.bmp", "国旗5到达"},
      {"下一点", {}, "", "下一点"},
      {"确定", {}, runtime::kConfirmList, "点击确定完毕"},
      {"召唤战车", {87}, "", "召唤战车完毕"},
      {"锁人tab", {9, 49}, "", "打人中！"},
      {"安全复活", {}, "安全复活.bmp|安全复活1.bmp|安全复活3.bmp", "回王城复活"},
      {"原地复活", {}, runtime::kReviveList, "原地复活"},
      {"邀请坐车", {}, "战车1.bmp", "已发送"},
      {"下战车", {81}, "", "下车成功"},
      {"一键点数车", {}, kClose, "任务卡一键成功"},
      {"一键所有号自动打怪", {90}, runtime::kConfirmList, "自动打怪中"},
      {"换绑银", {53, 48, 48, 27, 27, 27}, "a11.bmp", "所有号兑换到最大上限"},
      // A list entry followed by a blank is in no row: nothing after "运行中".
      {"上马 ", {}, "", "运行中"},
      {"", {}, "", "运行中"},
  };
  for (const auto& c : cases) {
    trace.Clear();
    Run(c.text);
    const std::vector<std::string> statuses = trace.Statuses(1);
    ASSERT_FALSE(statuses.empty()) << c.text;
    EXPECT_EQ(statuses.front(), "运行中") << c.text;
    EXPECT_EQ(statuses.back(), c.closing) << c.text << "\n" << trace.Dump();
    // Holds presses without downs and ups, so the Ctrl of a chord is absent: 召唤战车 gives just 87.
    EXPECT_EQ(trace.Keys(1), c.keys) << c.text;
    const std::vector<std::string> searches = trace.Searches(1);
    // front() on an empty vector is undefined, so a routine without searches is compared as "".
    EXPECT_EQ(searches.empty() ? "" : searches.front(), c.first_search) << c.text;
  }
}

TEST_F(FunctionDispatcherTest, EveryItemOfTheListIsInTheTableAbove) {
  // A literal copy of the list: an added or renamed item fails here, as a reminder to give the
  // table above a row for it.
  EXPECT_THAT(form.Find("组合框1")->items,
              ElementsAre("一键猜拳", "一键所有号自动打怪", "下一点", "原地复活", "安全复活", "上马",
                          "锁人tab", "叉号", "一键点数车", "国旗1", "国旗2", "国旗3", "国旗4",
                          "国旗5", "召唤战车", "邀请坐车", "确定", "下战车"));
}

TEST_F(FunctionDispatcherTest, TheCardRouteIsFramedByItsOwnTexts) {
  Run("一键猜拳");
  const std::vector<std::string> statuses = trace.Statuses(1);
  // Two opening texts, at least one from the route and the closing one; it also guards the indexes
  // below.
  ASSERT_GE(statuses.size(), 4u);
  EXPECT_EQ(statuses[0], "运行中");
  EXPECT_EQ(statuses[1], "猜拳运行中");
  EXPECT_EQ(statuses.back(), "猜拳完毕");
}

TEST_F(FunctionDispatcherTest, NextPointLeavesTheSignalInTheCells) {
  Run("下一点");
  // The closing text of this function equals the signal itself, so closing does not wipe the
  // signal from the cell.
  EXPECT_THAT(trace.Statuses(1), ElementsAre("运行中", "下一点", "下一点", "下一点"));
  EXPECT_EQ(Mirror(1), "下一点");
}

TEST_F(FunctionDispatcherTest, InvincibilityTestCastsUntilTheStop) {
  // No skill icons: every pass presses 0; the fifth pass meets the stop.
  SceneOf(1).OnKey(48).Nth(5).Do([&] { StopSlot(1); });
  Run("无敌测试");
  // The parentheses matter: this is five times 48, whereas braces would make a vector of the two
  // values 5 and 48.
  EXPECT_EQ(trace.Keys(1), std::vector<int>(5, 48));
  EXPECT_THAT(trace.Statuses(1), ElementsAre("运行中", "停止", "无敌释放成功"));
  EXPECT_EQ(Mirror(1), "停止");
}

TEST_F(FunctionDispatcherTest, TheClosingTextReplacesAStopInTheCellButNotInTheMirror) {
  // Set up by hand, because Run marks the slot as started and would overwrite the stop.
  form.SetText("组合框1", "国旗3");
  StopSlot(1);
  runtime::Slot s = SlotOf(1);
  RunSelectedFunction(s);
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止", "国旗3到达"));
  EXPECT_EQ(Mirror(1), "停止");
  EXPECT_THAT(trace.Clicks(1), IsEmpty());
}

}  // namespace
}  // namespace orvo::tasks::combat
