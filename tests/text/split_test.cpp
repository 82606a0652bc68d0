#include <gtest/gtest.h>

#include "text/text.h"

namespace orvo::text {
namespace {

TEST(Split, FollowsTheAccountFileRules) {
  struct Case {
    std::string text, separator;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", "=", {}},
      {"a=1", "=", {"a", "1"}},
      {"a=1=x", "=", {"a", "1", "x"}},
      {"a=", "=", {"a"}},  // an empty piece after the last separator is dropped
      {"=1", "=", {"", "1"}},
      {"a==1", "=", {"a", "", "1"}},  // empty pieces between separators stay
      {"a", "=", {"a"}},
      {"a=1\r\nb=2\r\n", "\r\n", {"a=1", "b=2"}},
      {"a=1\r\n\r\nb=2", "\r\n", {"a=1", "", "b=2"}},
      {"账号=密码", "=", {"账号", "密码"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text, c.separator), c.pieces) << c.text;
}

TEST(AnsiConversion, RoundTripsChineseThroughGbk) {
  SetAnsiCodePage("GBK");
  const std::string utf8 = "我是你爸，千变万化";
  const std::string gbk = ToAnsi(utf8);
  EXPECT_EQ(gbk.size(), 18u);  // two bytes per character
  EXPECT_EQ(FromAnsi(gbk), utf8);
}

TEST(Utf16Conversion, RoundTripsAllPlanes) {
  const std::string utf8 = "a停止\xF0\x9F\x98\x80z";
  const std::u16string wide = ToUtf16(utf8);
  EXPECT_EQ(wide.size(), 6u);
  EXPECT_EQ(FromUtf16(wide), utf8);
}

TEST(Utf16Conversion, MalformedSequencesReadAsQuestionMarks) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\xC0\x80z", "a?z"},               // an overlong NUL
      {"a\xC0\xBDz", "a?z"},               // an overlong '='
      {"a\xE0\x80\xAFz", "a?z"},           // an overlong '/'
      {"a\xC1\xBF", "a?"},                 // an overlong DEL
      {"\xED\xA0\x80", "?"},               // a surrogate half
      {"\xED\xA0\xBD\xED\xB8\x80", "??"},  // a surrogate pair written as two characters
      {"\xF4\x90\x80\x80", "?"},           // past U+10FFFF
      {"\xF5\x80\x80\x80", "?"},           // a lead byte of no character
      {"a\xE5\xAF", "a??"},                // cut short
      {"\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
       "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},  // the last of each length
  };
  for (const auto& [utf8, read] : cases) EXPECT_EQ(FromUtf16(ToUtf16(utf8)), read) << utf8;
}

}  // namespace
}  // namespace orvo::text
