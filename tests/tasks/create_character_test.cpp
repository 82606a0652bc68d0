// Character creation on a symbolic client: the login up to the creation screen (and the ways
// it ends otherwise), the name attempts, the prefix, and the gender by the slot's parity.

#include "tasks/newchar/create_character.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/script_test.h"
#include "tasks/creation_screens.h"
#include "tasks/newchar/login_for_creation.h"

namespace orvo::tasks::newchar {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::Op;
using testing::Point;
using namespace testing::creation;

class CreateCharacterTest : public testing::ScriptTest {
 protected:
  // Five accounts ("u1=p1" …) with their windows: five name attempts per creation.
  CreateCharacterTest() {
    AddRows(5);
    BindWindows(5);
    tables.SlotAccounts.Replace({"u1=p1", "u2=p2", "u3=p3", "u4=p4", "u5=p5"});
    form.SetText("编辑框28", "abc");
    form.SetText("组合框6", "楚国");
  }

  static std::vector<std::string> Names(const std::string& name, int count = 5) {
    return std::vector<std::string>(static_cast<std::size_t>(count), name);
  }

  void Create(int slot) {
    runtime::Slot s = SlotOf(slot);
    CreateCharacter(s);
  }

  int Count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
  }
};

// From the login screen to the game: account and password typed into the login screen, the
// name once per bound window, 楚国 chosen, slot 1 male.
TEST_F(CreateCharacterTest, LogsInNamesChoosesAndEnters) {
  testing::Scene& screen = SceneOf(1);
  LoginScreen(screen, kCreateMark);
  CreationScreen(screen, false);
  Create(1);

  EXPECT_THAT(trace.Typed(1), ElementsAre("u1", "p1", "abc1", "abc1", "abc1", "abc1", "abc1"))
      << trace.Dump();
  EXPECT_THAT(trace.Statuses(1),
              ElementsAre("账号登录中", "没有找到角色创建界面", "账号登录完毕", "账号框", "密码框",
                          "账号登录完毕", "进入新输入功能逻辑", "点击输入框", "输入角色名称中",
                          "输入角色名称中", "输入角色名称中", "输入角色名称中",
                          "楚字x=100楚字y=600", "找到楚国蓝，准备点击完成", "执行测试完毕",
                          "选择角色男完成", "男完成x:500男完成x:700"));
  const std::vector<Point> clicks = trace.Clicks(1);
  EXPECT_THAT(clicks, Contains(Point{60, 260}));   // 20 pixels below the name label
  EXPECT_THAT(clicks, Contains(Point{219, 648}));  // the country list
  EXPECT_THAT(clicks, Contains(kCountryNameAt));
  EXPECT_THAT(clicks, Contains(kFinishAt));
  EXPECT_THAT(clicks, Contains(kEnterNewAt));
  EXPECT_THAT(clicks, Not(Contains(Point{kFemaleAt.x, kFemaleAt.y - 20})));  // male: no icon
  // Entered: the bag bar shows, so the character list's point is double-clicked last.
  EXPECT_THAT(trace.DoubleClicks(1), ElementsAre(Point{262, 363}));
  EXPECT_EQ(tables.NamePrefix(), "abc");
}

// Each name attempt: the name, a second, the confirm buttons cleared, 100 ms; the attempts
// after the first say so.
TEST_F(CreateCharacterTest, TypesTheNameOncePerBoundWindow) {
  CreationScreen(SceneOf(3), true);
  SceneOf(3).AddButton("确定起号名字.bmp", 600, 400);  // the first confirmation only
  Create(3);

  const auto typed = trace.Of(Op::Type, 3);
  ASSERT_EQ(typed.size(), 5u) << trace.Dump();
  for (const auto& t : typed) {
    EXPECT_EQ(t.text, "abc3");
    EXPECT_EQ(t.window, 1003u);
  }
  for (std::size_t i = 1; i < typed.size(); ++i) {
    // 1000 ms, the confirm search, 100 ms; the first attempt also clicks its confirmation.
    const std::int64_t gap = typed[i].at_ms - typed[i - 1].at_ms;
    if (i == 1) {
      EXPECT_GE(gap, 1100 + 100 + 100 + 100);
      EXPECT_LE(gap, 1100 + 300 + 300 + 300);
    } else {
      EXPECT_EQ(gap, 1100) << i;
    }
  }
  const std::vector<std::string> statuses = trace.Statuses(3);
  EXPECT_EQ(Count(statuses, "输入角色名称中"), 4);
  // The first attempt comes before the first "输入角色名称中".
  const auto lines = trace.Lines(3, {Op::Type, Op::Status});
  const auto first_type = std::find(lines.begin(), lines.end(), "type abc3");
  const auto first_again = std::find(lines.begin(), lines.end(), "status 输入角色名称中");
  EXPECT_LT(first_type, first_again);
  EXPECT_THAT(trace.Clicks(3), Contains(Point{600, 400}));
}

TEST_F(CreateCharacterTest, TheNameIsThePrefixAndTheSlotNumber) {
  struct Case {
    std::string prefix;
    int slot;
    std::string name;
  } cases[] = {{"", 1, "1"}, {"", 2, "2"}, {"abc", 3, "abc3"}, {"凤凰", 4, "凤凰4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.SetText("编辑框28", c.prefix);
    CreationScreen(SceneOf(c.slot), true);
    Create(c.slot);
    EXPECT_THAT(trace.Typed(c.slot), ElementsAreArray(Names(c.name)));
    EXPECT_EQ(tables.NamePrefix(), c.prefix);
  }
}

TEST_F(CreateCharacterTest, AnEvenSlotChoosesTheFemaleIcon) {
  CreationScreen(SceneOf(2), true);
  Create(2);
  const std::vector<std::string> statuses = trace.Statuses(2);
  ASSERT_GE(statuses.size(), 4u);
  const std::vector<std::string> tail(statuses.end() - 4, statuses.end());
  EXPECT_THAT(tail, ElementsAre("执行测试完毕", "女x:160女y:460", "选择角色女完成",
                                "女完成x:500女完成x:700"))
      << trace.Dump();
  EXPECT_THAT(statuses, Not(Contains("选择角色男完成")));
  const std::vector<Point> clicks = trace.Clicks(2);
  const auto female = std::find(clicks.begin(), clicks.end(), Point{160, 440});
  const auto finish = std::find(clicks.begin(), clicks.end(), kFinishAt);
  ASSERT_NE(female, clicks.end()) << "20 pixels above the icon";
  EXPECT_LT(female, finish);
}

TEST_F(CreateCharacterTest, AnEvenSlotWithoutTheFemaleIconStopsBeforeFinishing) {
  CreationScreen(SceneOf(2), true);
  SceneOf(2).Hide(kFemale);
  Create(2);
  EXPECT_THAT(trace.Statuses(2), Contains("没有找到选择女性的图标"));
  EXPECT_THAT(trace.Clicks(2), Not(Contains(kFinishAt)));
}

// ---- The login for creation ----

// An account that already has a character reaches the character list: the game is entered
// with that character and nothing more is typed; the creation steps never run.
TEST_F(CreateCharacterTest, AnExistingCharacterIsEnteredAndNothingCreated) {
  struct Case {
    const char* name;
    int slot;
    std::function<void(testing::Scene&)> screen;
    bool logs_in;  // account and password were typed first
  } cases[] = {
      {"the list shows at once", 1, [](testing::Scene& s) { s.Add(kEnterGame, 600, 740); }, false},
      {"the list shows after the login", 2,
       [](testing::Scene& s) {
         LoginScreen(s, kEnterGame);
         s.Add(kEnterGame, 600, 740).Hidden();
       },
       true},
      {"the list shows as soon as the password is sent", 3,
       [](testing::Scene& s) {
         LoginScreen(s, kEnterGame);
         s.Add(kEnterGame, 600, 740).Hidden();
         s.OnClickIn({760, 365, 780, 385}).Show(kEnterGame);  // the login button
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.screen(SceneOf(c.slot));
    runtime::Slot s = SlotOf(c.slot);
    EXPECT_EQ(LoginForCreation(s, s.Account()), CreationLogin::EnteredExisting);
    const std::string n = std::to_string(c.slot);
    EXPECT_THAT(trace.Typed(c.slot),
                ElementsAreArray(c.logs_in ? std::vector<std::string>{"u" + n, "p" + n}
                                           : std::vector<std::string>{}));
    EXPECT_THAT(trace.DoubleClicks(c.slot), ElementsAre(Point{262, 363}));
    const std::vector<int> keys = trace.Keys(c.slot);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 27), 6) << "the game's menus closed";
  }
  // The creation itself returns as soon as its login has entered the game.
  trace.Clear();
  Create(1);
  EXPECT_THAT(trace.Typed(1), IsEmpty());
  EXPECT_THAT(trace.Statuses(1), ElementsAre("账号登录中", "没有找到角色创建界面"));
  EXPECT_THAT(trace.DoubleClicks(1), ElementsAre(Point{262, 363}));
  EXPECT_THAT(trace.Clicks(1), IsEmpty());
}

// The creation screen takes no account and no password: wherever the login meets it, the
// login is over.
TEST_F(CreateCharacterTest, TheCreationScreenEndsTheLoginWhereverItShows) {
  struct Case {
    const char* name;
    std::function<void(testing::Scene&)> screen;
    std::vector<std::string> typed;
  } cases[] = {
      {"at the top", [](testing::Scene& s) { s.Show(kCreateMark); }, {}},
      {"on clicking the account field",
       [](testing::Scene& s) {
         s.Add(kKeypad, 600, 560);  // the account loop would go on for ever
         s.OnClickIn(kAccountField).Show(kCreateMark);
       },
       {}},
      {"on clicking the password field",
       [](testing::Scene& s) { s.OnClickIn(kPasswordField).Show(kCreateMark); },
       {"a"}},
      {"during the password field's wait",
       [](testing::Scene& s) { s.OnClickIn(kPasswordField).After(1000).Show(kCreateMark); },
       {"a"}},
      {"after the login confirmation",
       [](testing::Scene& s) { LoginScreen(s, kCreateMark); },
       {"a", "p"}},
  };
  int slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Scene& screen = SceneOf(++slot);
    CreationScreen(screen, false);
    c.screen(screen);
    runtime::Slot s = SlotOf(slot);

    EXPECT_EQ(LoginForCreation(s, "a=p"), CreationLogin::CreationScreen);
    EXPECT_THAT(trace.Typed(slot), ElementsAreArray(c.typed)) << trace.Dump();
    EXPECT_EQ(trace.Statuses(slot).back(), "账号登录完毕");
    EXPECT_THAT(trace.DoubleClicks(slot), IsEmpty());
  }
}

// The account is typed when the keypad is gone, the password when it shows; each after
// clearing its field, and each loop waits three seconds before looking for the keypad.
TEST_F(CreateCharacterTest, FieldsAreClearedAndTypedAsTheKeypadTells) {
  testing::Scene& screen = SceneOf(1);
  LoginScreen(screen, kCreateMark);
  CreationScreen(screen, false);
  runtime::Slot s = SlotOf(1);
  ASSERT_EQ(LoginForCreation(s, "a=p"), CreationLogin::CreationScreen);

  const std::vector<int> keys = trace.Keys(1);
  ASSERT_EQ(keys.size(), 50u + 20u + 1u) << trace.Dump();
  for (int i = 0; i < 50; ++i) EXPECT_EQ(keys[i], i % 2 == 0 ? 8 : 46) << i;
  for (int i = 50; i < 70; ++i) EXPECT_EQ(keys[i], 8) << i;
  EXPECT_EQ(keys[70], 13);

  const auto keypad = [](const testing::TraceEvent& e) { return e.text == kKeypad; };
  const auto clicks = trace.Of(Op::LeftClick, 1);
  const auto finds = trace.Of(Op::Find, 1);
  std::vector<testing::TraceEvent> keypad_searches;
  std::copy_if(finds.begin(), finds.end(), std::back_inserter(keypad_searches), keypad);
  ASSERT_EQ(keypad_searches.size(), 2u);
  // Click (ends with a pause), pause, the creation screen looked for, 3000 ms, the keypad.
  EXPECT_GE(keypad_searches[0].at_ms - clicks[0].at_ms, 3200);
  EXPECT_LE(keypad_searches[0].at_ms - clicks[0].at_ms, 3600);
  // The login button, then 5050 ms before Enter.
  const auto enter = trace.Of(Op::KeyPress, 1).back();
  const auto login_button = std::find_if(clicks.begin(), clicks.end(), [](const auto& e) {
    return e.point == Point{772, 375};
  });
  ASSERT_NE(login_button, clicks.end());
  EXPECT_GE(enter.at_ms - login_button->at_ms, 5050 + 100);
  EXPECT_LE(enter.at_ms - login_button->at_ms, 5050 + 300);
}

// ---- Stops ----

// Every loop of the creation tests the stop at its head; the routine then returns at once and
// writes nothing more. The country loop's way out is its own: the finish step, whose texts a
// stopped slot does not write.
TEST_F(CreateCharacterTest, StopsAtTheHeadOfEachLoop) {
  struct Case {
    const char* name;
    std::function<void(testing::Scene&)> screen;
    bool account_typed;
    int names_typed;
    bool finished;  // the finish and enter-game buttons were clicked
  } cases[] = {
      {"account field: the keypad never goes", [](testing::Scene& s) { s.Add(kKeypad, 600, 560); },
       false, 0, false},
      {"password field: the keypad never shows", [](testing::Scene&) {}, true, 0, false},
      {"the creation screen goes before the name",
       [](testing::Scene& s) {
         s.Show(kCreateMark);
         s.OnSearch(R"(新区功能\\一键创号\\荐字.bmp|新区功能\\一键创号\\选择肖像选字.bmp)")
             .Once()
             .Hide(kCreateMark);
       },
       false, 0, false},
      {"the name label never shows",
       [](testing::Scene& s) {
         s.Show(kCreateMark);
         s.Hide(kNameLabel);
       },
       false, 0, false},
      {"the country never shows",
       [](testing::Scene& s) {
         s.Show(kCreateMark);
         s.Hide(White("楚"));
       },
       false, 5, true},
  };
  int slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++slot;
    tables.SlotStatus.Set(slot - 1, "开始运行1");
    testing::Scene& screen = SceneOf(slot);
    CreationScreen(screen, false);
    c.screen(screen);
    screen.At(Now() + 60000).Do([this, slot] { StopSlot(slot); });

    Create(slot);

    const std::string n = std::to_string(slot);
    std::vector<std::string> typed;
    if (c.account_typed) typed.push_back("u" + n);
    for (int i = 0; i < c.names_typed; ++i) typed.push_back("abc" + n);
    EXPECT_THAT(trace.Typed(slot), ElementsAreArray(typed));
    EXPECT_EQ(trace.Statuses(slot).back(), "停止") << "nothing written after the stop\n"
                                                   << trace.Dump();
    const std::vector<Point> clicks = trace.Clicks(slot);
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), kFinishAt) == 1 && !clicks.empty() &&
                  clicks.back() == kEnterNewAt,
              c.finished);
  }
}

// ---- The name prefix shared by all slots ----

// Slots creating at once while the operator edits the prefix: every name is a whole prefix
// followed by the slot's own number (run under TSan, the prefix is read and replaced under its
// lock).
TEST_F(CreateCharacterTest, ManySlotsNameTheirCharactersWhileThePrefixChanges) {
  constexpr int kSlots = 8;
  AddRows(kSlots - 5);
  BindWindows(kSlots - 5);
  const std::vector<std::string> prefixes = {"abc", "凤凰城", "", "long-prefix-of-many-bytes"};
  for (int slot = 1; slot <= kSlots; ++slot) CreationScreen(SceneOf(slot), true);

  std::atomic<bool> done{false};
  std::thread editor([&] {
    for (std::size_t i = 0; !done; ++i) form.SetText("编辑框28", prefixes[i % prefixes.size()]);
  });
  std::vector<std::thread> workers;
  for (int slot = 1; slot <= kSlots; ++slot) {
    workers.emplace_back([&, slot] {
      clock.DriveFromThisThread();
      Create(slot);
    });
  }
  for (auto& worker : workers) worker.join();
  done = true;
  editor.join();

  for (int slot = 1; slot <= kSlots; ++slot) {
    const auto typed = trace.Typed(slot);
    EXPECT_EQ(typed.size(), static_cast<std::size_t>(kSlots)) << slot;
    for (const std::string& name : typed) {
      const std::string number = std::to_string(slot);
      ASSERT_GE(name.size(), number.size());
      const std::string prefix = name.substr(0, name.size() - number.size());
      EXPECT_EQ(name.substr(prefix.size()), number);
      EXPECT_THAT(prefixes, Contains(prefix)) << name;
    }
  }
}

}  // namespace
}  // namespace orvo::tasks::newchar
