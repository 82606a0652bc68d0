#include <gtest/gtest.h>

#include "roster/account_file.h"

namespace orvo::roster {
namespace {

TEST(AccountLines, SplitsOnCrLfAndBareLfAndDropsEmptyLines) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a=1\r\nb=2", {"a=1", "b=2"}},
      {"a=1\r\nb=2\r\n", {"a=1", "b=2"}},  // a final line end adds no line
      {"a=1\nb=2\n", {"a=1", "b=2"}},      // bare line feeds, as many editors write
      {"a=1\r\nb=2\nc=3", {"a=1", "b=2", "c=3"}},
      {"a=1\r\n\r\nb=2", {"a=1", "b=2"}},  // empty lines make no slot
      {"\n\na=1\n\n", {"a=1"}},
      {"a=1\r", {"a=1"}},                  // no line keeps a trailing carriage return
      {"a=\r1\r\n", {"a=\r1"}},            // a carriage return inside a line is content
      {"\r\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(AccountLines(c.text), c.lines) << ::testing::PrintToString(c.text);
}

TEST(RosterCells, NeverShowThePasswordInClear) {
  using Cells = std::array<std::string, ui::kRosterColumns>;
  EXPECT_EQ(RosterCells(1, {"a", "1"}, false), (Cells{"1", "a", "******", "主线", "未绑定"}));
  EXPECT_EQ(RosterCells(12, {"a", "1", "x"}, false), (Cells{"12", "a", "******", "主线", "未绑定"}));
  EXPECT_EQ(RosterCells(2, {"b", "2"}, true),
            (Cells{"2", "我是你爸，千变万化", "我是你爸，千变万化", "主线", "未绑定"}));
}

TEST(TooManyAccountsText, NamesTheCountAndTheLimit) {
  const std::string text = TooManyAccountsText(205);
  EXPECT_NE(text.find("205"), std::string::npos);
  EXPECT_NE(text.find("200"), std::string::npos);
}

}  // namespace
}  // namespace orvo::roster
