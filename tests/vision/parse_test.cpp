#include <gtest/gtest.h>

#include "vision/color.h"
#include "vision/find_result.h"

namespace orvo::vision {
namespace {

TEST(ColorDeltaText, ReadsSixHexDigits) {
  EXPECT_EQ(ParseColorDelta("505050"), (ColorDelta{0x50, 0x50, 0x50}));
  EXPECT_EQ(ParseColorDelta("000000"), ColorDelta{});
  EXPECT_EQ(ParseColorDelta("0a1B2c"), (ColorDelta{0x0a, 0x1b, 0x2c}));
  for (const char* bad : {"", "50505", "5050500", "50505g", " 50505", "-50505"})
    EXPECT_FALSE(ParseColorDelta(bad)) << bad;
}

TEST(FindResultText, FormatsAndReadsBack) {
  EXPECT_EQ(FormatFindResult(Match{2, 10, 20}), "2|10|20");
  EXPECT_EQ(FormatFindResult(Match{}), "-1|-1|-1");
  EXPECT_EQ(FormatFindResult(Match{0, -3, 4}), "0|-3|4");
  EXPECT_EQ(ParseFindResult("2|10|20"), (Match{2, 10, 20}));
  EXPECT_EQ(ParseFindResult("0|-3|4"), (Match{0, -3, 4}));
  EXPECT_FALSE(ParseFindResult("-1|-1|-1").found());
  for (const char* bad : {"", "1|2", "1|2|3|4", "a|b|c", "a|2|3", "1||3", "1|2|3 ", "1|2|",
                          "99999999999|1|2", "0|1|2147483648", "0|-2147483649|2", "+1|2|3"})
    EXPECT_FALSE(ParseFindResult(bad).found()) << bad;
}

}  // namespace
}  // namespace orvo::vision
