#include "runtime/slot.h"

#include <atomic>
#include <thread>

#include "runtime/dispatch.h"
#include "runtime/screen_actions.h"
#include "support/dispatch_check.h"
#include "support/script_test.h"

#include <gtest/gtest-spi.h>

namespace orvo::runtime {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using testing::Op;

class SlotTest : public testing::ScriptTest {
 protected:
  SlotTest() {
    AddRows(3);
    BindWindows(3);
  }
};

// --- Looking ---

constexpr Look kDefaults{{410, 697, 862, 796}, "包裹栏.bmp"};
constexpr Look kSpelledOut{{-10, 2, 1272, 795}, "a.bmp||叉号.bmp", "505050", 0.75, 3};
constexpr TextLook kRoleSelect{{547, 260, 733, 360}, "角色选择", "ffc800-303030"};

TEST_F(SlotTest, ALookIsSearchedAsWrittenAndItsAnswerParsed) {
  SceneOf(1).Add("包裹栏.bmp", 500, 700);
  SceneOf(1).Add("叉号.bmp", 40, 50);
  Slot s = SlotOf(1);

  const Found bag = s.Find(kDefaults);
  const Found cross = s.Find(kSpelledOut);
  EXPECT_TRUE(bag.found());
  EXPECT_EQ(bag.index, 0);
  EXPECT_EQ(bag.x, 500);
  EXPECT_EQ(bag.y, 700);
  ASSERT_TRUE(cross);
  EXPECT_EQ(cross.index, 2);  // the empty entry keeps its index

  const auto searches = trace.Of(Op::Find, 1);
  ASSERT_THAT(searches, SizeIs(2));
  EXPECT_EQ(searches[0].text, "包裹栏.bmp");
  EXPECT_EQ(searches[0].delta, "000000");
  EXPECT_EQ(searches[0].similarity, 0.9);
  EXPECT_EQ(searches[0].direction, 0);
  EXPECT_EQ(searches[1].text, "a.bmp||叉号.bmp");
  EXPECT_EQ(searches[1].region.x1, -10);
  EXPECT_EQ(searches[1].region.y2, 795);
  EXPECT_EQ(searches[1].delta, "505050");
  EXPECT_EQ(searches[1].similarity, 0.75);
  EXPECT_EQ(searches[1].direction, 3);
}

TEST_F(SlotTest, AMissIsNotFoundAndShownTellsBoth) {
  Slot s = SlotOf(2);
  EXPECT_FALSE(s.Find(kDefaults));
  EXPECT_FALSE(s.Shown(kDefaults));
  SceneOf(2).Add("包裹栏.bmp", 410, 697);  // corners count
  EXPECT_TRUE(s.Shown(kDefaults));
  // Another slot's screen is not searched.
  EXPECT_FALSE(SlotOf(1).Shown(kDefaults));
  EXPECT_THAT(trace.Of(Op::Find, 2), SizeIs(3));
}

TEST_F(SlotTest, SearchSpellsALookOut) {
  SceneOf(1).Add("确定.bmp", 600, 500);
  const Found found = SlotOf(1).Search({3, 2, 1272, 795}, "x.bmp|确定.bmp", "000000", 0.8);
  EXPECT_EQ(found.index, 1);
  const auto searches = trace.Of(Op::Find, 1);
  ASSERT_THAT(searches, SizeIs(1));
  EXPECT_EQ(searches[0].similarity, 0.8);
}

TEST_F(SlotTest, FindTextIsATextSearch) {
  Slot s = SlotOf(1);
  EXPECT_FALSE(s.Shown(kRoleSelect));
  SceneOf(1).Add("角色选择", 600, 300);
  const Found found = s.FindText(kRoleSelect);
  ASSERT_TRUE(found);
  EXPECT_EQ(found.x, 600);
  const auto texts = trace.Of(Op::FindText, 1);
  ASSERT_THAT(texts, SizeIs(2));
  EXPECT_EQ(texts[1].text, "角色选择");
  EXPECT_EQ(texts[1].delta, "ffc800-303030");  // the colours
  EXPECT_EQ(texts[1].region.x2, 733);
  EXPECT_THAT(trace.Of(Op::Find), IsEmpty());
}

// --- Mouse and keys ---

TEST_F(SlotTest, ClicksMoveTwiceThenClickWithinThreeRandomPauses) {
  struct Case {
    void (Slot::*click)(int, int) const;
    const char* line;
  } cases[] = {{&Slot::Click, "click 120,340"},
               {&Slot::RightClick, "rclick 120,340"},
               {&Slot::DoubleClick, "dclick 120,340"}};
  Slot s = SlotOf(1);
  for (const Case& c : cases) {
    trace.Clear();
    const std::int64_t before = Now();
    (s.*c.click)(120, 340);
    EXPECT_GE(Now() - before, 300) << c.line;
    EXPECT_LE(Now() - before, 900) << c.line;
    EXPECT_THAT(trace.Lines(1), ElementsAre("move 120,340", "move 120,340", c.line));
  }
}

TEST_F(SlotTest, ClickFoundClicksBesideTheMatchAndNothingOnAMiss) {
  SceneOf(1).Add("奖励.bmp", 560, 10);
  Slot s = SlotOf(1);
  s.ClickFound(s.Find({{555, 2, 666, 44}, "奖励.bmp"}), 10, -5);
  s.ClickFound(s.Find({{555, 2, 666, 44}, "没有.bmp"}), 10, -5);
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{570, 5}));
  EXPECT_THAT(trace.Moves(1), SizeIs(2));
}

TEST_F(SlotTest, PlainMouseAndKeyOperationsAreOneCallEach) {
  Slot s = SlotOf(3);
  s.MoveTo(5, 6);
  s.Wheel();
  s.Press(Key::Escape);
  s.Down(Key::Digit2);
  s.Up(Key::Digit2);
  EXPECT_THAT(trace.Lines(3),
              ElementsAre("move 5,6", "wheel 5,6", "key 27", "keydown 50", "keyup 50"));
  EXPECT_EQ(Now(), 0);
}

TEST(KeyCodes, AreTheWindowsVirtualKeys) {
  const std::pair<Key, int> table[] = {
      {Key::Back, 8},    {Key::Tab, 9},     {Key::Return, 13}, {Key::Ctrl, 17},
      {Key::Escape, 27}, {Key::Delete, 46}, {Key::Digit0, 48}, {Key::Digit1, 49},
      {Key::Digit5, 53}, {Key::Digit9, 57}, {Key::A, 65},      {Key::F, 70},
      {Key::M, 77},      {Key::Q, 81},      {Key::T, 84},      {Key::W, 87},
      {Key::Z, 90},      {Key::F1, 112},    {Key::F2, 113},    {Key::F12, 123},
  };
  for (const auto& [key, code] : table) EXPECT_EQ(Code(key), code);
}

TEST_F(SlotTest, TypeGoesOnlyToTheSlotsOwnWindow) {
  EXPECT_TRUE(SlotOf(2).Type("账号2"));
  const auto typed = trace.Of(Op::Type);
  ASSERT_THAT(typed, SizeIs(1));
  EXPECT_EQ(typed[0].slot, 2);
  EXPECT_EQ(typed[0].window, 1002u);
  EXPECT_EQ(typed[0].text, "账号2");

  // Slot 4 has no window: typing would reach whatever window is in front.
  AddRows(1);
  EXPECT_FALSE(SlotOf(4).Type("账号4"));
  EXPECT_THAT(trace.Of(Op::Type), SizeIs(1));
}

// A login worker keeps the window it started with when a new login collects the windows again.
TEST_F(SlotTest, ASlotWithItsWindowTypesIntoItWhateverTheTableSays) {
  const Slot login = SlotOf(2).WithWindow(1002);
  tables.SlotWindows.Clear();
  EXPECT_EQ(SlotOf(2).window(), 0u);
  EXPECT_TRUE(login.Type("pw2"));
  BindWindows(1);  // another client is now the table's first window
  EXPECT_TRUE(login.Type("pw2"));
  EXPECT_FALSE(SlotOf(2).WithWindow(0).Type("pw2"));
  EXPECT_THAT(trace.Lines(2, {Op::Type}), ElementsAre("type pw2", "type pw2"));
  for (const auto& typed : trace.Of(Op::Type)) EXPECT_EQ(typed.window, 1002u);
}

// --- Time ---

TEST_F(SlotTest, WaitsTakeTheirGameTime) {
  Slot s = SlotOf(1);
  s.Wait(2s);
  EXPECT_EQ(Now(), 2000);
  s.Wait(0ms);
  s.Wait(-5ms);
  EXPECT_EQ(Now(), 2000);
  for (int i = 0; i < 20; ++i) {
    std::int64_t before = Now();
    s.WaitBetween(200ms, 400ms);
    EXPECT_GE(Now() - before, 200);
    EXPECT_LE(Now() - before, 400);
    before = Now();
    s.Pause();
    EXPECT_GE(Now() - before, 100);
    EXPECT_LE(Now() - before, 300);
  }
  const std::int64_t before = Now();
  s.WaitBetween(1s, 1s);
  EXPECT_EQ(Now() - before, 1000);
}

// --- Status and stop ---

TEST_F(SlotTest, StatusIsWrittenOnlyWhileNotStoppedStatusAlwaysInAnyCase) {
  Slot s = SlotOf(2);
  EXPECT_FALSE(s.Stopped());
  EXPECT_TRUE(s.Status("账号登录中"));
  StopSlot(2);
  EXPECT_TRUE(s.Stopped());
  EXPECT_FALSE(s.Status("账号框"));
  EXPECT_EQ(s.Cell(), "停止");
  s.StatusAlways("打出日常x10");
  EXPECT_EQ(s.Cell(), "打出日常x10");
  EXPECT_THAT(trace.Statuses(2), ElementsAre("账号登录中", "停止", "打出日常x10"));
  EXPECT_TRUE(s.Stopped());  // the cell is not the mirror
  EXPECT_FALSE(SlotOf(1).Stopped());
}

TEST_F(SlotTest, MirrorWritesNeverReplaceAStop) {
  Slot s = SlotOf(1);
  EXPECT_TRUE(s.SetMirror("1"));
  EXPECT_EQ(s.Mirror(), "1");
  StopSlot(1);
  EXPECT_FALSE(s.SetMirror("1"));
  EXPECT_FALSE(s.ReplaceMirror("停止", "1"));
  EXPECT_EQ(s.Mirror(), "停止");
}

TEST_F(SlotTest, ARelaySignalArrivingBetweenCheckAndWriteSurvives) {
  Slot worker = SlotOf(2);
  Slot driver = SlotOf(1);
  ASSERT_TRUE(worker.SetMirror("开始运行1"));
  const std::string seen = worker.Mirror();
  // The driver signals the next point while the worker is between its check and its write.
  EXPECT_TRUE(driver.Other(2).SetMirror("下一点"));
  EXPECT_FALSE(worker.ReplaceMirror(seen, "1"));
  EXPECT_EQ(worker.Mirror(), "下一点");
  // Its next check sees the signal and acknowledges it.
  EXPECT_TRUE(worker.ReplaceMirror("下一点", "1"));
  EXPECT_EQ(worker.Mirror(), "1");
  EXPECT_EQ(driver.Mirror(), "");
}

// --- Controls and roster ---

TEST_F(SlotTest, ControlsAndRosterAreReadAfreshAtEveryCall) {
  Slot s = SlotOf(2);
  form.SetText("组合框2", "按1");
  EXPECT_EQ(s.Text("组合框2"), "按1");
  form.SetText("组合框2", "无限按A");
  EXPECT_EQ(s.Text("组合框2"), "无限按A");
  form.SetChecked("选择框7", true);
  EXPECT_TRUE(s.Checked("选择框7"));
  form.SetChecked("选择框7", false);
  EXPECT_FALSE(s.Checked("选择框7"));
  EXPECT_EQ(s.Rows(), 3);
  TickOnly({1, 3});
  EXPECT_FALSE(s.Ticked());
  EXPECT_TRUE(s.Ticked(3));
  EXPECT_FALSE(s.Ticked(4));  // beyond the roster
  tables.SlotAccounts.Replace({"a=1", "b=2"});
  EXPECT_EQ(s.Account(), "b=2");
  EXPECT_EQ(SlotOf(3).Account(), "");
}

// --- Dispatch tables ---

std::atomic<int> dispatched{0};
void First(Slot&) { dispatched = 1; }
void Second(Slot&) { dispatched = 2; }
void Other(Slot&) { dispatched = 9; }

constexpr DispatchRow kRows[] = {{"按1", First}, {"按1 ", Second}, {"不按", nullptr}};

TEST_F(SlotTest, DispatchRunsTheRowOfTheWholeExactText) {
  Slot s = SlotOf(1);
  const struct {
    const char* text;
    int row;
    int ran;
  } cases[] = {{"按1", 0, 1}, {"按1 ", 1, 2}, {"不按", 2, 0}, {"按", -1, 9}, {"", -1, 9}};
  for (const auto& c : cases) {
    dispatched = 0;
    form.SetText("组合框2", c.text);
    EXPECT_EQ(Dispatch(s, "组合框2", kRows, Other), c.row) << c.text;
    EXPECT_EQ(dispatched, c.ran) << c.text;
  }
  dispatched = 0;
  form.SetText("组合框2", "按");
  EXPECT_EQ(Dispatch(s, "组合框2", kRows), -1);
  EXPECT_EQ(dispatched, 0);
}

void Nothing(Slot&) {}

TEST(DispatchTableCheck, FindsItemsWithoutRowsAndRowsWithoutItems) {
  // 组合框12 lists "发家致富功能" and "海妖AI打".
  constexpr DispatchRow kComplete[] = {{"发家致富功能", Nothing}, {"海妖AI打", nullptr}};
  testing::ExpectEveryItemDispatched("组合框12", kComplete);
  constexpr DispatchRow kMissing[] = {{"发家致富功能", Nothing}};
  EXPECT_NONFATAL_FAILURE(testing::ExpectEveryItemDispatched("组合框12", kMissing), "海妖AI打");
  constexpr DispatchRow kMisspelt[] = {
      {"发家致富功能", Nothing}, {"海妖AI打", Nothing}, {"海妖AI打 ", Nothing}};
  EXPECT_NONFATAL_FAILURE(testing::ExpectEveryItemDispatched("组合框12", kMisspelt),
                          "is no item");
}

// --- Support threads ---

std::atomic<int> support_runs{0};
std::atomic<int> handles_seen{-1};
std::atomic<int> support_slot{0};

// Runs until its slot is stopped, as the revive and key threads do.
void SupportLoop(Slot& s) {
  handles_seen = static_cast<int>(s.WorkerThreads().Count());
  support_slot = s.number();
  ++support_runs;
  while (!s.Stopped()) s.Wait(100ms);
}

class SupportThreadTest : public SlotTest {
 protected:
  SupportThreadTest() {
    support_runs = 0;
    handles_seen = -1;
    support_slot = 0;
  }
  // Until that many started threads sleep in their first wait (they have run their first lines).
  void UntilSleeping(std::size_t threads) {
    while (clock.SleepingThreads() < threads) std::this_thread::yield();
  }
};

TEST_F(SupportThreadTest, OneThreadPerSlotAndKindWhileItRuns) {
  Slot s = SlotOf(2);
  const ThreadHandlePtr first = s.StartSupport(kReviveSupport, SupportLoop);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(s.StartSupport(kReviveSupport, SupportLoop), nullptr);
  UntilSleeping(1);
  EXPECT_EQ(handles_seen, 1);  // its handle was recorded before it ran
  EXPECT_EQ(support_slot, 2);
  EXPECT_EQ(first->slot(), 2);
  EXPECT_THAT(tables.WorkerThreads.Snapshot(), ElementsAre(first));
  EXPECT_TRUE(tables.SupportThreads.Running(2, kReviveSupport));

  // Another kind, or the same kind for another slot, starts.
  const ThreadHandlePtr keys = s.StartSupport("keys", SupportLoop);
  const ThreadHandlePtr other = SlotOf(3).StartSupport(kReviveSupport, SupportLoop);
  EXPECT_NE(keys, nullptr);
  EXPECT_NE(other, nullptr);
  UntilSleeping(3);
  EXPECT_EQ(support_runs, 3);
  EXPECT_EQ(tables.WorkerThreads.Count(), 3u);

  // Once it has ended, the kind can start again.
  StopSlot(2);
  clock.Advance(100);
  first->WaitUntilFinished();
  keys->WaitUntilFinished();
  EXPECT_FALSE(tables.SupportThreads.Running(2, kReviveSupport));
  tables.SlotStatus.Set(1, "开始运行1");
  EXPECT_NE(s.StartSupport(kReviveSupport, SupportLoop), nullptr);
  EXPECT_EQ(tables.WorkerThreads.Count(), 4u);
}

TEST_F(SupportThreadTest, WorkerRowsAreBoundedByTheRoster) {
  Slot s = SlotOf(1);
  EXPECT_EQ(s.WorkerRows(), 0);
  for (int i = 0; i < 5; ++i) tables.WorkerThreads.Append(StartThread([](int) {}, 1));
  EXPECT_EQ(s.WorkerRows(), 3);
}

TEST_F(SlotTest, SharedScreenActionsTakeTheSlotObject) {
  SceneOf(2).AddButton("取消.bmp", 400, 300);
  Slot s = SlotOf(2);
  ClosePopups(s);
  EXPECT_THAT(trace.Clicks(2), ElementsAre(Point{402, 300}));
}

}  // namespace
}  // namespace orvo::runtime
