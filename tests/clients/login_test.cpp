// The login worker on a symbolic client screen: which fields it clicks, what it types into
// which window, how it leaves each of its loops, and that it stops at every loop head.

#include "clients/login.h"

#include <gmock/gmock.h>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "base/thread_control.h"
#include "runtime/screen_actions.h"
#include "support/script_test.h"

namespace orvo::clients {
namespace {

using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::Point;
using testing::Region;

constexpr const char* kKeypad = "小键盘回车.bmp";
constexpr const char* kEnterGame = "进入游戏.bmp";
constexpr const char* kBagBar = "包裹栏.bmp";
constexpr const char* kConfirm = "登录确定.bmp";

// Small regions around the fixed points the login clicks.
constexpr Region kAccountField{850, 270, 870, 290};
constexpr Region kPasswordField{870, 295, 895, 315};

class LoginTest : public testing::ScriptTest {
 protected:
  LoginTest() {
    AddRows(2);
    BindWindows(2);
    tables.SlotAccounts.Replace({"alice=pw1", "bob=pw2"});
  }

  // The client's login screen: the keypad shows while the password field has the focus; Enter
  // brings the login confirmation, whose button leads to the enter-game screen; entering the
  // game shows the bag bar.
  testing::Scene& LoginScreen(int slot) {
    testing::Scene& s = SceneOf(slot);
    s.Add(kKeypad, 300, 400).Hidden();
    s.Add(kConfirm, 480, 380).Hidden();
    s.Add(kEnterGame, 500, 720).Hidden();
    s.Add(kBagBar, 420, 760).Hidden();
    s.OnClickIn(kAccountField).Hide(kKeypad);
    s.OnClickIn(kPasswordField).Show(kKeypad);
    s.OnKey(13).Hide(kKeypad).Show(kConfirm);
    s.OnClickIn({500, 385, 530, 415}).Hide(kConfirm).Show(kEnterGame);
    return s;
  }

  // Runs the login of `slot`, whose scene tells the slot to stop. A loop that missed the stop is
  // ended ten minutes of game time in, failing the case.
  void LoginWithWatchdog(int slot) {
    SceneOf(slot).At(Now() + 600'000).Do([] { throw runtime::ForcedEnd{}; });
    try {
      LoginSlot(context, slot);
    } catch (const runtime::ForcedEnd&) {
      ADD_FAILURE() << "the loop ran on after the stop\n" << trace.Dump();
    }
    EXPECT_EQ(Cell(slot), "停止");
  }

  // The clicks, keys and texts the slot sent after it was told to stop.
  std::vector<std::string> InputAfterTheStop(int slot) const {
    bool stopped = false;
    std::vector<std::string> input;
    for (const testing::TraceEvent& e : trace.Events(slot)) {
      stopped = stopped || (e.op == testing::Op::Status && e.text == "停止");
      const bool look = e.op == testing::Op::Find || e.op == testing::Op::FindText ||
                        e.op == testing::Op::Status || e.op == testing::Op::Setup;
      if (stopped && !look) input.push_back(e.Line());
    }
    EXPECT_TRUE(stopped) << "the stop never came";
    return input;
  }
};

TEST_F(LoginTest, TypesAccountAndPasswordIntoTheSlotsWindowAndEntersTheGame) {
  LoginScreen(2);
  LoginSlot(context, 2);

  auto typed = trace.Of(testing::Op::Type, 2);
  ASSERT_EQ(typed.size(), 2u) << trace.Dump();
  EXPECT_EQ(typed[0].text, "bob");
  EXPECT_EQ(typed[1].text, "pw2");
  EXPECT_EQ(typed[0].window, 1002u);
  EXPECT_EQ(typed[1].window, 1002u);
  EXPECT_THAT(trace.Statuses(2), ElementsAre("账号登录中", "账号框", "密码框", "账号登录完毕",
                                             "游戏已登录"));
  EXPECT_THAT(trace.DoubleClicks(2), ElementsAre(Point{262, 363}));
  EXPECT_THAT(trace.Clicks(2), Contains(Point{514, 399}));
  EXPECT_THAT(trace.Clicks(2), Contains(Point{772, 375}));
  EXPECT_THAT(trace.Lines(1), IsEmpty()) << "slot 1 was never touched";
}

// A second 一键登录 empties SlotWindows while the first run's workers still type: a worker types
// into the window it started with, never into window 0 (whatever has the focus).
TEST_F(LoginTest, TypesIntoTheWindowItStartedWithWhenTheWindowsAreCollectedAgain) {
  testing::Scene& s = LoginScreen(1);
  s.OnClickIn(kPasswordField).Do([this] { tables.SlotWindows.Clear(); });
  LoginSlot(context, 1);
  const auto typed = trace.Of(testing::Op::Type, 1);
  ASSERT_EQ(typed.size(), 2u) << trace.Dump();
  EXPECT_EQ(typed[0].window, 1001u);
  EXPECT_EQ(typed[1].window, 1001u);
  EXPECT_EQ(typed[1].text, "pw1");
}

// A client died and a second 一键登录 bound the clients in their new order: slot 2's object now
// drives the next client while the first run's slot-2 worker, with slot 2's old window, is still
// in its password loop. Its password must not go to that window, now another slot's.
TEST_F(LoginTest, AWorkerWhoseObjectABindingMovedTypesNothing) {
  testing::Scene& s = LoginScreen(2);
  s.OnClickIn(kPasswordField).Do([this] {
    tables.SlotWindows.Replace({WindowOf(2), WindowOf(3)});
    tables.Plugin(2).BindWindowEx(WindowOf(3), "gdi2", "windows", "windows", "", 0);
  });
  LoginSlot(context, 2);
  EXPECT_THAT(trace.Typed(2), ElementsAre("bob"));  // the account, typed before the binding
}

TEST_F(LoginTest, AWorkerStartedAfterAStopDoesNothing) {
  LoginScreen(1);
  StopSlot(1);
  LoginSlot(context, 1);
  EXPECT_THAT(trace.Lines(1, {testing::Op::Find, testing::Op::LeftClick, testing::Op::Type}),
              IsEmpty());
  EXPECT_EQ(Cell(1), "停止");
}

TEST_F(LoginTest, ASlotWhoseObjectIsUnboundSendsNothing) {
  LoginScreen(2);
  SceneOf(2).Add(kBagBar, 420, 760);  // even a client in the game is not looked at
  tables.Plugin(2).Unbind();
  LoginSlot(context, 2);
  EXPECT_THAT(trace.Lines(2, {testing::Op::Find, testing::Op::Move, testing::Op::LeftClick,
                              testing::Op::KeyPress, testing::Op::Type}),
              IsEmpty());
  EXPECT_THAT(trace.Statuses(2), ElementsAre(kNoWindowText));
}

TEST_F(LoginTest, ClearsEachFieldBeforeTyping) {
  LoginScreen(1);
  LoginSlot(context, 1);
  // 25 × (Backspace, Delete) before the account, 20 × Backspace before the password, one Enter.
  std::vector<int> keys = trace.Keys(1);
  const std::vector<int> account_clear(keys.begin(), keys.begin() + 50);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(account_clear[i], i % 2 == 0 ? 8 : 46) << i;
  for (int i = 50; i < 70; ++i) EXPECT_EQ(keys[i], 8) << i;
  EXPECT_EQ(keys[70], 13);
}

TEST_F(LoginTest, AClientAlreadyInTheGameGetsNoTyping) {
  SceneOf(1).Add(kBagBar, 420, 760);
  LoginSlot(context, 1);
  EXPECT_THAT(trace.Typed(1), IsEmpty());
  EXPECT_THAT(trace.Statuses(1), ElementsAre("游戏已登录"));
}

TEST_F(LoginTest, TheEnterGameScreenStillGetsAccountAndPassword) {
  // Keypad and enter-game button both show: each field loop leaves through enter-or-bag.
  testing::Scene& s = SceneOf(1);
  s.Add(kKeypad, 300, 400);
  s.Add(kEnterGame, 500, 720);
  LoginSlot(context, 1);
  EXPECT_THAT(trace.Typed(1), ElementsAre("alice", "pw1"));
  EXPECT_THAT(trace.Statuses(1), ElementsAre("账号登录中", "密码框", "账号登录完毕", "游戏已登录"));
}

TEST_F(LoginTest, ConfirmationDialogIsClickedUntilItGoes) {
  LoginScreen(1);
  // The dialog needs two clicks before it goes.
  testing::Scene& s = SceneOf(1);
  s.OnClickIn({500, 385, 530, 415}).Nth(1).Show(kConfirm);
  LoginSlot(context, 1);
  std::vector<Point> clicks = trace.Clicks(1);
  EXPECT_EQ(std::count(clicks.begin(), clicks.end(), Point{514, 399}), 2) << trace.Dump();
  EXPECT_EQ(Cell(1), "游戏已登录");
}

TEST_F(LoginTest, AFailedPasswordStartsTheWholeLoginAgain) {
  LoginScreen(1);
  // The first Enter brings nothing: the login starts again from the account field.
  testing::Scene& s = SceneOf(1);
  s.OnKey(13).Nth(1).Hide(kConfirm);
  LoginSlot(context, 1);
  EXPECT_THAT(trace.Typed(1), ElementsAre("alice", "pw1", "alice", "pw1")) << trace.Dump();
  EXPECT_EQ(Cell(1), "游戏已登录");
}

// Each loop of the login is left at its head when the slot is told to stop. The stop comes
// with the last look of a pass, so the next thing is the loop's head: nothing more is clicked,
// typed or pressed.
TEST_F(LoginTest, StopsAtTheHeadOfEachLoop) {
  constexpr const char* kEnterOrBagList = "进入游戏.bmp|包裹栏.bmp";
  struct Case {
    const char* name;
    std::function<void(testing::Scene&)> screen;
    int stop_with_look;                    // the stop comes with this look at kEnterOrBagList
    std::vector<std::string> typed;        // what was typed before the loop that stopped
  } cases[] = {
      {"account field: the keypad never goes and no enter-game screen shows",
       [](testing::Scene& s) { s.Add(kKeypad, 300, 400); }, 3, {}},
      {"password field: the keypad never shows", [](testing::Scene&) {}, 3, {"alice"}},
      {"whole login: the enter-game screen never comes",
       [](testing::Scene& s) {
         s.Add(kKeypad, 300, 400).Hidden();
         s.OnClickIn(kAccountField).Hide(kKeypad);
         s.OnClickIn(kPasswordField).Show(kKeypad);
       },
       2, {"alice", "pw1", "alice", "pw1"}},
  };
  AddRows(1);
  tables.SlotWindows.Replace({WindowOf(1), WindowOf(2), WindowOf(3)});
  tables.SlotAccounts.Replace({"alice=pw1", "alice=pw1", "alice=pw1"});
  int slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++slot;
    c.screen(SceneOf(slot));
    SceneOf(slot).OnSearch(kEnterOrBagList).Nth(c.stop_with_look).Do([this, slot] {
      StopSlot(slot);
    });
    LoginWithWatchdog(slot);
    EXPECT_THAT(InputAfterTheStop(slot), IsEmpty()) << trace.Dump();
    EXPECT_EQ(trace.Typed(slot), c.typed);
  }
}

// The login confirmation and the character menu are waited for without a limit: a stop ends
// those loops too.
TEST_F(LoginTest, TheConfirmationAndCharacterMenuLoopsEndAtAStop) {
  {
    SCOPED_TRACE("the confirmation never goes: the stop comes with the third look at it");
    testing::Scene& s = SceneOf(1);
    s.Add(kKeypad, 300, 400).Hidden();
    s.Add(kConfirm, 480, 380).Hidden();
    s.OnClickIn(kAccountField).Hide(kKeypad);
    s.OnClickIn(kPasswordField).Show(kKeypad);
    s.OnKey(13).Hide(kKeypad).Show(kConfirm);
    s.OnSearch(kConfirm).Nth(3).Do([this] { StopSlot(1); });
    LoginWithWatchdog(1);
    EXPECT_THAT(InputAfterTheStop(1), IsEmpty()) << trace.Dump();
    EXPECT_EQ(std::ranges::count(trace.Clicks(1), Point{514, 399}), 2);
  }
  {
    SCOPED_TRACE("the character menu never closes: the stop comes a minute in");
    LoginScreen(2).Add("角色选择", 600, 300);
    SceneOf(2).At(Now() + 60'000).Do([this] { StopSlot(2); });
    LoginWithWatchdog(2);
    // The Escape of the pass under way, at most.
    EXPECT_THAT(InputAfterTheStop(2), AnyOf(IsEmpty(), ElementsAre("key 27"))) << trace.Dump();
  }
}

TEST_F(LoginTest, ASlotWithoutWindowTypesNowhere) {
  LoginScreen(3);
  AddRows(1);
  tables.SlotAccounts.Replace({"alice=pw1", "bob=pw2", "carol=pw3"});
  LoginSlot(context, 3);  // two windows for three rows
  EXPECT_THAT(trace.Lines(3, {testing::Op::Type, testing::Op::LeftClick, testing::Op::Find}),
              IsEmpty());
  EXPECT_THAT(trace.Statuses(3), ElementsAre(kNoWindowText));
}

TEST_F(LoginTest, CreateCharacterBoxSkipsTheLogin) {
  LoginScreen(1);
  form.SetChecked("选择框7", true);
  LoginSlot(context, 1);
  // The character creation runs instead, with a login of its own ("没有找到角色创建界面" is its
  // text); this account reaches the character list, so the creation enters with its character.
  EXPECT_THAT(trace.Statuses(1), Contains("没有找到角色创建界面"));
  EXPECT_THAT(trace.Typed(1), ElementsAre("alice", "pw1"));
  EXPECT_THAT(trace.DoubleClicks(1), ElementsAre(Point{262, 363}));
  EXPECT_THAT(trace.Statuses(1), Not(Contains("游戏已登录")));
}

TEST_F(LoginTest, CloseGameMenusPressesEscUntilTheCharacterMenuIsGone) {
  testing::Scene& s = SceneOf(1);
  s.Add("角色选择", 600, 300);
  s.OnKey(27).Nth(8).Hide("角色选择");
  runtime::Slot first = SlotOf(1);
  runtime::CloseGameMenus(first);
  EXPECT_THAT(trace.Keys(1), ElementsAre(27, 27, 27, 27, 27, 27, 27, 27));
  // Six presses, then one search per further press, and a last search that finds nothing.
  EXPECT_EQ(trace.Of(testing::Op::FindText, 1).size(), 3u);
}

}  // namespace
}  // namespace orvo::clients
