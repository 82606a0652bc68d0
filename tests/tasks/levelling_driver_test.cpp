// The levelling driver: which routine 组合框5's text runs and which closing text follows it.

#include "tasks/newchar/levelling_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/script_test.h"

namespace orvo::tasks::newchar {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::Point;

constexpr Point kTaskTracker{1034, 269};

class LevellingDriverTest : public testing::ScriptTest {
 protected:
  LevellingDriverTest() {
    AddRows(1);
    BindWindows(1);
    tables.SlotAccounts.Replace({"alice=pw1"});
    // The routines are stopped early: the creation once it has typed the account, the Phoenix
    // City collection at its first search for a quest dialogue.
    SceneOf(1).OnType().Do([&] { StopSlot(1); });
    SceneOf(1).OnSearch(R"(新区功能\\起号任务\\起号出村.bmp)").Do([&] { StopSlot(1); });
  }
};

// The routines behind the texts are told apart by their first actions: the creation logs in
// ("账号登录中"), the Phoenix City collection clicks the task tracker. The level-30 script and
// the trials return at once for now.
TEST_F(LevellingDriverTest, RunsTheRowOfTheTextAndWritesItsClosingText) {
  struct Case {
    std::string text;
    bool creates;         // the creation ran
    bool phoenix;         // the Phoenix City collection ran
    std::string closing;  // the last text of the cell; "" when nothing was written
  } cases[] = {
      {"一键创号", true, false, "好像创建成功了呢"},
      {"到30级", false, false, "已经全部到30级了呢"},
      {"凤凰城任务合集", false, true, "测试完成"},
      {"测试任务", false, false, ""},
      {"测试任务1", false, true, ""},
      // Compared whole and exact.
      {"凤凰城任务合集 ", false, false, ""},
      {"测试任务2", false, false, ""},
      {"", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    form.SetStatus(0, "开始运行1");
    tables.SlotStatus.Set(0, "开始运行1");
    form.SetText("组合框5", c.text);
    trace.Clear();
    runtime::Slot s = SlotOf(1);

    LevellingDriver(s);

    const std::vector<std::string> statuses = trace.Statuses(1);
    EXPECT_EQ(!statuses.empty() && statuses.front() == "账号登录中", c.creates) << trace.Dump();
    EXPECT_EQ(!trace.Clicks(1).empty() && trace.Clicks(1).front() == kTaskTracker, c.phoenix);
    if (c.closing.empty()) {
      EXPECT_THAT(
          statuses,
          Not(Contains(::testing::AnyOf("好像创建成功了呢", "已经全部到30级了呢", "测试完成"))));
    } else {
      EXPECT_EQ(Cell(1), c.closing);
    }
    if (!c.creates && !c.phoenix && c.closing.empty()) {
      EXPECT_THAT(trace.Lines(1), IsEmpty());
    }
  }
}

// The closing text is written also when the routine ended because the slot was stopped.
TEST_F(LevellingDriverTest, TheClosingTextFollowsAStop) {
  form.SetText("组合框5", "凤凰城任务合集");
  StopSlot(1);
  runtime::Slot s = SlotOf(1);
  LevellingDriver(s);
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止", "测试完成")) << trace.Dump();
  EXPECT_EQ(Mirror(1), "停止");
}

}  // namespace
}  // namespace orvo::tasks::newchar
