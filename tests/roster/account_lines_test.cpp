#include <gtest/gtest.h>

#include "roster/account_file.h"
#include "text/text.h"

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

// UTF-16LE bytes of a text of Basic Multilingual Plane characters.
std::string Utf16(const std::u16string& text, bool big_endian = false) {
  std::string bytes;
  for (char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xff), high = static_cast<char>(unit >> 8);
    bytes.push_back(big_endian ? high : low);
    bytes.push_back(big_endian ? low : high);
  }
  return bytes;
}

TEST(AccountFileText, AByteOrderMarkChoosesTheEncoding) {
  text::SetAnsiCodePage("GBK");
  const std::string gbk = text::ToAnsi("账号一=密码\r\nb=2");
  struct Case {
    const char* what;
    std::string bytes, text;
  } cases[] = {
      {"UTF-8 with its mark", "\xEF\xBB\xBF账号一=密码\r\nb=2", "账号一=密码\r\nb=2"},
      {"UTF-16LE with its mark", "\xFF\xFE" + Utf16(u"账号一=密码\r\nb=2"), "账号一=密码\r\nb=2"},
      {"UTF-16BE with its mark", "\xFE\xFF" + Utf16(u"账号一=密码\r\nb=2", true),
       "账号一=密码\r\nb=2"},
      {"ANSI without a mark", gbk, "账号一=密码\r\nb=2"},
      {"only the UTF-8 mark", "\xEF\xBB\xBF", ""},
      {"UTF-16LE cut inside a character", "\xFF\xFE" + Utf16(u"a=1") + "b", "a=1?"},
      {"UTF-16BE cut inside a character", "\xFE\xFF" + Utf16(u"a=1", true) + "b", "a=1?"},
      {"damaged UTF-8 after the mark", "\xEF\xBB\xBF" "a=\xE8\xB4\r\n", "a=??\r\n"},
      {"only the UTF-16BE mark", "\xFE\xFF", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AccountFileText(c.bytes), c.text) << c.what;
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
