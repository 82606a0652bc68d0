#include <gtest/gtest.h>

#include "text/text.h"
#include "ui/console/commands.h"
#include "ui/console/script.h"

namespace orvo::console {
namespace {

Command Parse(const std::string& line) { return ParseCommand(line, 7, CommandTable()); }

TEST(ParseCommand, SplitsArgumentsAndGivesTheLastOneTheRestOfTheLine) {
  struct Case {
    std::string line, name;
    std::vector<std::string> args;
  } cases[] = {
      {"set 编辑框1 a b  c", "set", {"编辑框1", "a b  c"}},
      {"set 编辑框1 ", "set", {"编辑框1", ""}},
      {"set 编辑框1", "set", {"编辑框1", ""}},
      {"set 组合框2 会自动继续报名剩下所有场次", "set", {"组合框2", "会自动继续报名剩下所有场次"}},
      {"check 选择框2 on", "check", {"选择框2", "on"}},
      {"tick all off", "tick", {"all", "off"}},
      {"tick 12 on", "tick", {"12", "on"}},
      {"rowclick 2", "rowclick", {"2"}},
      {"dialog cancel", "dialog", {"cancel"}},
      {"dialog C:\\my files\\号.txt", "dialog", {"C:\\my files\\号.txt"}},
      {"click 按钮_输入账号", "click", {"按钮_输入账号"}},
      {"wait 0", "wait", {"0"}},
      {"until 1 游戏已登录", "until", {"1", "游戏已登录"}},
      {"until 1 ", "until", {"1", ""}},
      {"timeout 500", "timeout", {"500"}},
      {"expect cell 1 4 未绑定", "expect cell", {"1", "4", "未绑定"}},
      {"expect mirror 3 停止", "expect mirror", {"3", "停止"}},
      {"expect control 选择框1 off", "expect control", {"选择框1", "off"}},
      {"expect control 编辑框1 a b", "expect control", {"编辑框1", "a b"}},
      {"expect ticked 2 on", "expect ticked", {"2", "on"}},
      {"expect rows 0", "expect rows", {"0"}},
      {"show", "show", {}},
      {"echo == 全选 ==", "echo", {"== 全选 =="}},
      {"quit", "quit", {}},
  };
  for (const Case& c : cases) {
    const Command command = Parse(c.line);
    EXPECT_EQ(command.spec->name, c.name) << c.line;
    EXPECT_EQ(command.args, c.args) << c.line;
    EXPECT_EQ(command.line, 7);
  }
}

TEST(ParseCommand, AfterCarriesAParsedCommand) {
  const Command command = Parse("after 250 click 全部停止");
  EXPECT_EQ(command.spec->name, "after");
  EXPECT_EQ(command.number(0), 250);
  ASSERT_NE(command.nested, nullptr);
  EXPECT_EQ(command.nested->spec->name, "click");
  EXPECT_EQ(command.nested->args, (std::vector<std::string>{"全部停止"}));
  EXPECT_EQ(Parse("after 0 after 5 show").nested->nested->spec->name, "show");
}

TEST(ParseCommand, RejectsWhatCannotRunWithAReason) {
  struct Case {
    std::string line, reason;
  } cases[] = {
      {"frob 1", "unknown command \"frob\""},
      {"expect", "unknown command \"expect\""},
      {"expect color 1 x", "unknown command \"expect\""},
      {"click 按钮99", "click: unknown control 按钮99"},
      {"set 编辑框99 x", "set: unknown control 编辑框99"},
      {"click 选择框1", "click: 选择框1 is not a button"},
      {"set 选择框1 on", "set: 选择框1 is not an edit box or a drop-down list"},
      {"check 按钮8 on", "check: 按钮8 is not a check box"},
      {"expect control 按钮8 x", "expect control: 按钮8 is not an edit box, a drop-down list or a check box"},
      {"tick 0 on", "tick: a row number or \"all\" expected, got \"0\""},
      {"tick 99999999999 on", "tick: a row number or \"all\" expected, got \"99999999999\""},
      {"rowclick 3000000000", "rowclick: a row number (1 or more) expected"},
      {"tick 1 yes", "tick: \"on\" or \"off\" expected, got \"yes\""},
      {"tick 1", "malformed command, expected \"tick <row>|all on|off\""},
      {"tick 1 on off", "malformed command, expected \"tick <row>|all on|off\""},
      {"wait -5", "wait: milliseconds expected, got \"-5\""},
      {"wait 1.5", "wait: milliseconds expected, got \"1.5\""},
      {"wait 3000000000", "wait: milliseconds expected, got \"3000000000\""},
      {"wait", "malformed command, expected \"wait <ms>\""},
      {"show all", "malformed command, expected \"show\""},
      {"expect cell 1 5 x", "expect cell: a column 0 to 4 expected, got \"5\""},
      {"rowclick x", "rowclick: a row number (1 or more) expected, got \"x\""},
      {"after 10 frob", "unknown command \"frob\""},
      {"after 10 click 按钮99", "click: unknown control 按钮99"},
  };
  for (const Case& c : cases) {
    try {
      Parse(c.line);
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line, 7) << c.line;
      EXPECT_EQ(e.message.substr(0, c.reason.size()), c.reason) << c.line;
    }
  }
}

std::string AfterPrefixes(int count, const std::string& command) {
  std::string line;
  for (int i = 0; i < count; ++i) line += "after 1 ";
  return line + command;
}

TEST(ParseCommand, NestingUnderAfterIsBounded) {
  // Each level keeps the rest of the line: 40 000 levels took gigabytes, then the stack.
  try {
    Parse(AfterPrefixes(40'000, "show"));
    ADD_FAILURE() << "accepted";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line, 7);
    EXPECT_EQ(e.message, "commands nested more than 100 deep under \"after\"");
  }
  Command command = Parse(AfterPrefixes(100, "show"));
  const Command* innermost = &command;
  while (innermost->nested) innermost = innermost->nested.get();
  EXPECT_EQ(innermost->spec->name, "show");
  EXPECT_THROW(Parse(AfterPrefixes(101, "show")), ScriptError);
}

TEST(ParseScript, SkipsCommentsAndBlankLinesAndCountsEveryLine) {
  const std::string script =
      "\xEF\xBB\xBF# a comment\r\n"
      "\r\n"
      "   \t\n"
      "  # an indented comment\n"
      "show\r\n"
      "set 编辑框1 a.txt\r\n";
  const std::vector<Command> commands = ParseScript(script, CommandTable());
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].line, 5);
  EXPECT_EQ(commands[1].line, 6);
  EXPECT_EQ(commands[1].args[1], "a.txt");  // no carriage return kept
}

// Notepad's "Unicode" saves UTF-16LE after a byte-order mark: such a script reads as its UTF-8.
TEST(ParseScript, AUtf16ScriptReadsAsItsUtf8) {
  const std::string utf8 = "# 注释\r\nshow\r\nset 编辑框1 账号.txt\r\n";
  std::string utf16 = "\xFF\xFE";
  for (char16_t unit : text::ToUtf16(utf8)) {
    utf16 += char(unit & 0xff);
    utf16 += char(unit >> 8);
  }
  const std::vector<Command> commands = ParseScript(utf16, CommandTable());
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[1].line, 3);
  EXPECT_EQ(commands[1].args[0], "编辑框1");
  EXPECT_EQ(commands[1].args[1], "账号.txt");
}

TEST(ParseScript, NamesTheLineOfTheFirstProblem) {
  try {
    ParseScript("show\n# fine\nclick 按钮8\nclick 不存在\nfrob\n", CommandTable());
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line, 4);
    EXPECT_EQ(e.Text(), "line 4: click: unknown control 不存在");
  }
}

TEST(ParseScript, AnEmptyScriptHasNoCommand) {
  EXPECT_TRUE(ParseScript("", CommandTable()).empty());
  EXPECT_TRUE(ParseScript("\n\n# only comments\n", CommandTable()).empty());
}

}  // namespace
}  // namespace orvo::console
