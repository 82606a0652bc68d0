#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>

#include "platform/empty_desktop.h"
#include "plugin/recording_plugin.h"
#include "base/clock.h"
#include "runtime/thread.h"
#include "runtime/wait.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"
#include "text/text.h"
#include "ui/console/commands.h"
#include "ui/console/session.h"
#include "ui/console/status_printer.h"

namespace orvo::console {
namespace {

struct Finished {
  int code;
  bool window_closed;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A console session in-process: the game clock runs ten times faster than real time (fast, yet
// with room for a slow machine between timed commands), and the end of a run is an exception
// the test catches.
class ConsoleScriptTest : public ::testing::Test {
 protected:
  static constexpr double kSpeed = 10.0;

  ConsoleScriptTest() {
    runtime::InstallClock(&clock);
    runtime::SetUiLoop(&loop);
    app.form().AddObserver(&printer);
  }
  ~ConsoleScriptTest() override {
    app.form().RemoveObserver(&printer);
    runtime::SetUiLoop(nullptr);
    runtime::InstallClock(nullptr);
  }

  Finished Run(const std::string& script) {
    Session session{app, host, loop, out, [](int code, bool closed) { throw Finished{code, closed}; }};
    try {
      RunScript(session, ParseScript(script, CommandTable()));
    } catch (const Finished& finished) {
      return finished;
    }
    ADD_FAILURE() << "the script did not finish";
    return {-1, false};
  }

  std::ostringstream printed, errors;
  ConsoleOutput out{printed, errors};
  ConsoleHost host{out, [](int code) { throw testing::ProcessEnded{code}; }};
  platform::EmptyDesktop desktop;
  plugin::RecordingPluginFactory factory;
  runtime::ScaledClock clock{kSpeed};
  ConsoleLoop loop{clock, kSpeed};
  app::Application app{host, desktop, factory};
  StatusPrinter printer{out, loop, false};
};

TEST_F(ConsoleScriptTest, TheEndOfTheScriptClosesTheWindowAndEndsWithZero) {
  const Finished f = Run("show\n");
  EXPECT_EQ(f.code, 0);
  EXPECT_TRUE(f.window_closed);
}

TEST_F(ConsoleScriptTest, QuitEndsAtOnce) {
  const Finished f = Run("quit\nset 编辑框1 never\n");
  EXPECT_EQ(f.code, 0);
  EXPECT_TRUE(f.window_closed);
  EXPECT_EQ(app.form().Text("编辑框1"), "");
}

TEST_F(ConsoleScriptTest, ShowPrintsOneTabSeparatedLinePerRow) {
  app.form().AppendRow({"1", "a", "******", "主线", "未绑定"}, true);
  app.form().AppendRow({"2", "b", "******", "主线", "成功"}, false);
  Run("show\n");
  EXPECT_EQ(Lines(printed.str()), (std::vector<std::string>{"1\tx\ta\t******\t主线\t未绑定",
                                                             "2\t-\tb\t******\t主线\t成功"}));
}

TEST_F(ConsoleScriptTest, ExpectationsThatHoldLetTheScriptGoOn) {
  app.form().AppendRow({"1", "a", "******", "主线", "未绑定"}, true);
  app.form().AppendRow({"2", "b", "******", "主线", "未绑定"}, true);
  app.tables().SlotStatus.Set(0, "停止");
  const Finished f = Run(
      "set 编辑框2 C:\\game\\a b.exe\n"
      "check 选择框2 on\n"
      "expect control 编辑框2 C:\\game\\a b.exe\n"
      "expect control 选择框2 on\n"
      "expect control 组合框2 初级场\n"
      "expect cell 1 4 未绑定\n"
      "expect cell 1 0 1\n"
      "expect mirror 1 停止\n"
      "expect mirror 2 \n"
      "expect ticked 1 on\n"
      "expect rows 2\n");
  EXPECT_EQ(f.code, 0) << errors.str();
}

// "02" is a count of 2, as for `until threads`.
TEST_F(ConsoleScriptTest, CountsCompareAsNumbers) {
  for (int i = 1; i <= 2; ++i) app.form().AppendRow({std::to_string(i), "a", "", "", ""}, true);
  const struct {
    std::string line;
    int code;
  } cases[] = {
      {"expect rows 02", 0}, {"expect rows 2", 0},      {"expect rows 3", 1},
      {"expect threads 00", 0}, {"expect threads 0", 0}, {"expect threads 01", 1},
  };
  for (const auto& c : cases) {
    errors.str("");
    EXPECT_EQ(Run(c.line + "\nquit\n").code, c.code) << c.line << ": " << errors.str();
  }
}

TEST_F(ConsoleScriptTest, AFailedExpectationNamesLineExpectedAndActual) {
  app.form().AppendRow({"1", "a", "******", "主线", "未绑定"}, true);
  struct Case {
    std::string line, message;
  } cases[] = {
      {"expect cell 1 4 成功", "line 2: expect cell 1 4 成功: expected \"成功\", actual \"未绑定\""},
      {"expect rows 3", "line 2: expect rows 3: expected \"3\", actual \"1\""},
      {"expect ticked 1 off", "line 2: expect ticked 1 off: expected \"off\", actual \"on\""},
      {"expect mirror 1 停止", "line 2: expect mirror 1 停止: expected \"停止\", actual \"\""},
      {"expect control 选择框1 on", "line 2: expect control 选择框1 on: expected \"on\", actual \"off\""},
      {"expect cell 2 4 未绑定", "line 2: expect cell: there is no row 2 (the roster has 1 rows)"},
      {"tick 5 on", "line 2: tick: there is no row 5 (the roster has 1 rows)"},
      {"expect mirror 2 ", "line 2: expect mirror: there is no row 2 (the roster has 1 rows)"},
      {"until 4 成功", "line 2: until: there is no row 4 (the roster has 1 rows)"},
  };
  for (const Case& c : cases) {
    errors.str("");
    const Finished f = Run("show\n" + c.line + "\nquit\n");
    EXPECT_EQ(f.code, 1) << c.line;
    EXPECT_FALSE(f.window_closed) << c.line;
    EXPECT_EQ(errors.str(), c.message + "\n");
  }
}

TEST_F(ConsoleScriptTest, TicksAndRowClicks) {
  for (int i = 1; i <= 3; ++i) app.form().AppendRow({std::to_string(i), "a", "", "", ""}, true);
  const Finished f = Run(
      "tick 2 off\n"
      "expect ticked 2 off\n"
      "tick all off\n"
      "expect ticked 1 off\n"
      "expect ticked 3 off\n"
      "rowclick 3\n"
      "expect ticked 3 on\n"
      "expect ticked 1 off\n");
  EXPECT_EQ(f.code, 0) << errors.str();
}

TEST_F(ConsoleScriptTest, DialogAnswersFeedTheFileButtonsInOrder) {
  const Finished f = Run(
      "dialog /data/accounts.txt\n"
      "dialog cancel\n"
      "click 按钮1\n"
      "click 按钮3\n"
      "expect control 编辑框1 /data/accounts.txt\n"
      "expect control 编辑框2 \n"
      "click 按钮1\n"
      "expect control 编辑框1 /data/accounts.txt\n");
  EXPECT_EQ(f.code, 0) << errors.str();
}

TEST_F(ConsoleScriptTest, AfterCommandsRunWhenDueInsideWaits) {
  const Finished f = Run(
      "after 3000 set 编辑框2 second\n"
      "after 200 set 编辑框2 first\n"
      "expect control 编辑框2 \n"
      "wait 1000\n"
      "expect control 编辑框2 first\n"
      "wait 3000\n"
      "expect control 编辑框2 second\n");
  EXPECT_EQ(f.code, 0) << errors.str();
}

TEST_F(ConsoleScriptTest, AfterCommandsRunNestedInsideARunningHandlersWait) {
  // A handler that waits, as the login does; what it sees after its wait was set meanwhile.
  std::string seen;
  app.handlers().Register("按钮9", [&] {
    runtime::WaitMs(2000);
    seen = app.form().Text("编辑框2");
  });
  Run("after 100 set 编辑框2 nested\nclick 按钮9\n");
  EXPECT_EQ(seen, "nested");
}

TEST_F(ConsoleScriptTest, UntilWaitsForAStatusWrittenByAnotherThread) {
  app.form().AppendRow({"1", "a", "******", "主线", "未绑定"}, true);
  // The write comes from another thread while `until` waits; an `until` that missed it would
  // wait out its hour, past the test's time limit.
  std::thread worker;
  app.handlers().Register("按钮9", [&] {
    worker = std::thread([&] { app.form().SetStatus(0, "游戏已登录"); });
  });
  const Finished f = Run(
      "timeout 3600000\nafter 100 click 按钮9\nuntil 1 游戏已登录\nexpect cell 1 4 游戏已登录\n");
  ASSERT_TRUE(worker.joinable());
  worker.join();
  EXPECT_EQ(f.code, 0) << errors.str();
  const std::vector<std::string> lines = Lines(printed.str());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[\d+\] 1: 游戏已登录)"))) << lines[0];
}

TEST_F(ConsoleScriptTest, UntilGivesUpAtTheTimeout) {
  app.form().AppendRow({"1", "a", "******", "主线", "未绑定"}, true);
  const Finished f = Run("timeout 300\nuntil 1 成功\n");
  EXPECT_EQ(f.code, 1);
  EXPECT_EQ(errors.str(),
            "line 2: until 1 成功: timed out after 300 ms, expected \"成功\", actual \"未绑定\"\n");
  EXPECT_GE(clock.NowMs(), 300);
}

TEST_F(ConsoleScriptTest, UntilRunsAfterCommandsWhileItWaits) {
  app.form().AppendRow({"1", "a", "******", "主线", "未绑定"}, true);
  app.handlers().Register("按钮9", [&] { app.form().SetStatus(0, "停止"); });
  const std::int64_t start = clock.NowMs();
  const Finished f = Run("after 100 click 按钮9\nuntil 1 停止\n");
  EXPECT_EQ(f.code, 0) << errors.str();
  std::smatch match;
  const std::string line = Lines(printed.str()).at(0);
  ASSERT_TRUE(std::regex_match(line, match, std::regex(R"(\[(\d+)\] 1: 停止)"))) << line;
  EXPECT_GE(std::stoll(match[1]), start + 100);  // printed in game time, when the command ran
}

TEST_F(ConsoleScriptTest, UntilThreadsWaitsForWorkersToEnd) {
  const runtime::ThreadHandlePtr worker = runtime::StartThread([](int) { runtime::WaitMs(200); }, 1);
  const Finished f = Run("until threads 0\n");
  EXPECT_EQ(f.code, 0) << errors.str();
  EXPECT_TRUE(worker->finished());
  EXPECT_GE(clock.NowMs(), 200);
}

TEST_F(ConsoleScriptTest, UntilThreadsGivesUpAtTheTimeout) {
  const runtime::ThreadHandlePtr worker = runtime::StartThread([](int) { runtime::WaitMs(5000); }, 1);
  const Finished f = Run("timeout 100\nuntil threads 0\n");
  EXPECT_EQ(f.code, 1);
  EXPECT_EQ(errors.str(),
            "line 2: until threads 0: timed out after 100 ms, expected 0 threads, actual 1\n");
  worker->ForceEnd();
  worker->WaitUntilFinished();
}

TEST_F(ConsoleScriptTest, StatusWritesArePrintedInOrderUnlessQuiet) {
  app.form().AppendRow({"1", "a", "******", "主线", "未绑定"}, true);
  app.form().AppendRow({"2", "b", "******", "主线", "未绑定"}, true);
  app.form().SetStatus(1, "开始运行1");
  app.form().SetStatus(0, "开始运行1");
  app.form().SetCell(0, 1, "not a status");
  app.form().SetStatus(0, "开始运行1");
  const std::vector<std::string> lines = Lines(printed.str());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[\d+\] 2: 开始运行1)")));
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\[\d+\] 1: 开始运行1)")));

  StatusPrinter quiet(out, loop, true);
  app.form().RemoveObserver(&printer);
  app.form().AddObserver(&quiet);
  app.form().SetStatus(0, "停止");
  app.form().RemoveObserver(&quiet);
  app.form().AddObserver(&printer);
  EXPECT_EQ(Lines(printed.str()).size(), 3u);
}

TEST_F(ConsoleScriptTest, AMalformedAccountFileShowsTheMessageAndEndsWithZero) {
  testing::TempFolder folder;
  folder.Write("bad.txt", "a=1\r\nb\r\n");
  try {
    Run("set 编辑框1 " + folder.File("bad.txt") + "\nclick 按钮_输入账号\n");
    FAIL() << "the process should have ended";
  } catch (const testing::ProcessEnded& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(Lines(printed.str()),
            (std::vector<std::string>{"Orvo专用V1.0", "请输入正确的账号密码路径和格式！！"}));
}

}  // namespace
}  // namespace orvo::console
