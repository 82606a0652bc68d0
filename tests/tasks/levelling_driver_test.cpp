// The levelling driver: which routine 组合框5's text runs and which closing text follows it.

#include "tasks/newchar/levelling_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/script_test.h"
#include "tasks/newchar/task_button_thread.h"

namespace orvo::tasks::newchar {
namespace {

using namespace std::chrono_literals;

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char kPhoenixFirst[] = R"(新区功能\\起号任务\\起号出村.bmp)";
constexpr const char kLevelToThirtyFirst[] = R"(新区功能\\起号任务\\起号踏上征途.bmp)";
constexpr const char kTrialsFirst[] = R"(新区功能\\起号任务\\起号玉佩告答题文考.bmp)";

bool Searched(const testing::Trace& trace, const char* pictures) {
  const std::vector<std::string> searches = trace.Searches(1);
  return std::find(searches.begin(), searches.end(), pictures) != searches.end();
}

class LevellingDriverTest : public testing::ScriptTest {
 protected:
  LevellingDriverTest() {
    AddRows(1);
    BindWindows(1);
    tables.SlotAccounts.Replace({"alice=pw1"});
    // The routines are stopped early: the creation once it has typed the account, the others
    // at their first search for a quest dialogue.
    SceneOf(1).OnType().Do([&] { StopSlot(1); });
    for (const char* first : {kPhoenixFirst, kLevelToThirtyFirst, kTrialsFirst})
      SceneOf(1).OnSearch(first).Do([&] { StopSlot(1); });
    // The level-30 script's task-button thread already runs (a stand-in that only waits): the
    // script starts no thread of its own beside the test.
    SlotOf(1).StartSupport(kTaskButtonSupport, [](runtime::Slot& s) {
      while (true) s.Wait(1s);
    });
  }
};

// The routines behind the texts are told apart by their first actions: the creation logs in
// ("账号登录中"), the others search their first quest dialogue.
TEST_F(LevellingDriverTest, RunsTheRowOfTheTextAndWritesItsClosingText) {
  struct Case {
    std::string text;
    bool creates;         // the creation ran
    bool levels;          // the level-30 script ran
    bool trials;          // the trials ran
    bool phoenix;         // the Phoenix City collection ran
    std::string closing;  // the last text of the cell; "" when nothing was written
  } cases[] = {
      {"一键创号", true, false, false, false, "好像创建成功了呢"},
      {"到30级", false, true, false, false, "已经全部到30级了呢"},
      {"凤凰城任务合集", false, false, false, true, "测试完成"},
      {"测试任务", false, false, true, false, ""},
      {"测试任务1", false, false, false, true, ""},
      // Compared whole and exact.
      {"凤凰城任务合集 ", false, false, false, false, ""},
      {"测试任务2", false, false, false, false, ""},
      {"", false, false, false, false, ""},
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
    EXPECT_EQ(Searched(trace, kLevelToThirtyFirst), c.levels);
    EXPECT_EQ(Searched(trace, kTrialsFirst), c.trials);
    EXPECT_EQ(Searched(trace, kPhoenixFirst), c.phoenix);
    if (c.closing.empty()) {
      EXPECT_THAT(
          statuses,
          Not(Contains(::testing::AnyOf("好像创建成功了呢", "已经全部到30级了呢", "测试完成"))));
    } else {
      EXPECT_EQ(Cell(1), c.closing);
    }
    if (!c.creates && !c.levels && !c.trials && !c.phoenix) {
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
