// The village dialogue loop: its pass counter (which may grow by two a pass), the task-tracker
// blocks of its pass tail, and how it ends: on the jade pendant's last answer in an even pass,
// on the next command, on a stop at the head or at the tail of a pass.

#include "tasks/newchar/village_dialogues.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "task_test.h"

namespace orvo::tasks::newchar {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Point;

#define QUEST R"(新区功能\\起号任务\\)"
constexpr const char kPainter[] = QUEST "起号画师任务.bmp";
constexpr const char kRiddle[] = QUEST "起号玉佩告疑难.bmp";
constexpr const char kLearnToRead[] = QUEST "起号天书识字.bmp";
#undef QUEST
constexpr Point kTaskTracker{1034, 269};

class VillageDialoguesTest : public testing::TaskTest {
 protected:
  VillageDialoguesTest() : TaskTest(1, 1) { Mark(1, "开始运行1"); }
  VillageDialoguesEnd Run() {
    runtime::Slot s = SlotOf(1);
    return VillageDialogues(s);
  }
  int TrackerClicks() {
    const std::vector<Point> clicks = trace.Clicks(1);
    return static_cast<int>(std::count(clicks.begin(), clicks.end(), kTaskTracker));
  }
};

// Nothing answers: each pass runs both tracker blocks (the first makes the counter odd), so the
// counter at the pass head goes 0, 2, 4. A stop at a pass tail leaves the chapter only.
TEST_F(VillageDialoguesTest, WithNothingToAnswerTheCounterGrowsByTwo) {
  // The stop lands in the third pass's last search.
  SceneOf(1).OnSearch(kRiddle).Nth(3).Do([&] { StopSlot(1); });
  EXPECT_EQ(Run(), VillageDialoguesEnd::Left);
  EXPECT_THAT(trace.Statuses(1), ElementsAre("准备进行画师任务0次", "进入真逻辑准备点击任务框",
                                             "进入磨逻辑准备点击任务框", "准备进行画师任务2次",
                                             "进入真逻辑准备点击任务框", "进入磨逻辑准备点击任务框",
                                             "准备进行画师任务4次", "停止"))
      << trace.Dump();
  // Two double clicks in each of the first two passes, then two in the stopped third.
  EXPECT_EQ(TrackerClicks(), 12);
}

// The chain's last answer ends the loop only when no tracker block wrote after it: in a pass
// with an even counter. In an odd pass the "mill" block's text covers it and the loop runs on.
TEST_F(VillageDialoguesTest, ThePendantsRiddleEndsTheLoopInAnEvenPass) {
  struct Case {
    const char* name;
    bool painter_first;  // the painter is answered in pass 0, the riddle shows in pass 1
    std::vector<std::string> statuses;
  } cases[] = {
      {"even",
       false,
       {"准备进行画师任务0次", "已经点击玉佩告疑难", "即将退出任务循环", "跳出来清源村任务循环咯"}},
      {"odd",
       true,
       {"准备进行画师任务0次", "找到完成任务画师", "已经点击完成任务：画师", "准备进行画师任务1次",
        "已经点击玉佩告疑难", "进入磨逻辑准备点击任务框", "准备进行画师任务2次", "停止"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddRows(1);
    BindWindows(1);
    const int slot = form.RowCount();
    Mark(slot, "开始运行1");
    testing::Scene& screen = SceneOf(slot);
    auto riddle = screen.AddButton(kRiddle, 500, 300);
    if (c.painter_first) {
      riddle.Hidden();
      screen.AddButton(kPainter, 400, 300);
      screen.OnSearch(kPainter).Nth(2).Show(kRiddle);
      screen.OnSearch(kRiddle).Nth(3).Do([&, slot] { StopSlot(slot); });
    }
    runtime::Slot s = SlotOf(slot);
    EXPECT_EQ(VillageDialogues(s), VillageDialoguesEnd::Left);
    EXPECT_THAT(trace.Statuses(slot), ElementsAreArray(c.statuses)) << trace.Dump();
  }
}

// The exit waits 5 s after its text, then 3 s after the chapter's last text.
TEST_F(VillageDialoguesTest, TheExitsWaits) {
  SceneOf(1).AddButton(kRiddle, 500, 300);
  Run();
  const auto statuses = trace.Of(testing::Op::Status, 1);
  ASSERT_GE(statuses.size(), 3u);
  const std::int64_t leaving = statuses[statuses.size() - 2].at_ms;
  EXPECT_EQ(statuses.back().at_ms - leaving, 5000);
  EXPECT_EQ(Now() - statuses.back().at_ms, 3000);
}

// The next command at a pass head leaves the chapter; a stop there ends the script.
TEST_F(VillageDialoguesTest, TheOperatorAtThePassHead) {
  tables.SlotStatus.Set(0, "下一点");
  EXPECT_EQ(Run(), VillageDialoguesEnd::Left);
  EXPECT_THAT(trace.Statuses(1), ElementsAre("跳到下一个任务", "跳出来清源村任务循环咯"));
  EXPECT_EQ(trace.Of(testing::Op::Status, 1).front().at_ms, 1000);

  trace.Clear();
  StopSlot(1);
  trace.Clear();
  EXPECT_EQ(Run(), VillageDialoguesEnd::EndScript);
  EXPECT_TRUE(trace.Lines(1).empty()) << trace.Dump();
}

// Learning to read (8) opens a dialogue whose "on my way" (9) does not show here; the reading
// step is then clicked again, 10, 2 pixels inside its picture (10).
TEST_F(VillageDialoguesTest, TheReadingLessonClicksBesideItsPicture) {
  SceneOf(1).Add(kLearnToRead, 300, 200);
  SceneOf(1).OnSearch(kRiddle).Do([&] { StopSlot(1); });
  Run();
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{300, 200}, Point{310, 202})) << trace.Dump();
  EXPECT_THAT(
      trace.Statuses(1),
      ElementsAre("准备进行画师任务0次", "已经点击我要学习识字，自己读懂他", "已经点识字", "停止"));
}

}  // namespace
}  // namespace orvo::tasks::newchar
