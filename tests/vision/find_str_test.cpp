#include "vision/find_str.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "art.h"
#include "each_simd_level.h"
#include "reference_find_pic.h"

namespace orvo::vision {
namespace {

const testing::Legend kScreen = {{'.', 0x202020}, {'y', 0xffc800}, {'Y', 0xf0d010},
                                 {'w', 0xffffff}, {'g', 0x707070}};

// Two words: "确定" drawn as a 3 x 3 cross, "取消" as a 3 x 3 ring.
Dictionary TwoWords() {
  std::string error;
  auto dictionary = Dictionary::Parse(
      "# two words\n"
      "确定\t010,111,010\r\n"
      "\n"
      "取消\t111,101,111\n",
      &error);
  EXPECT_TRUE(dictionary) << error;
  return dictionary ? *dictionary : Dictionary();
}

// Every instruction set meets these chosen edge cases, not only the random ones.
class FindStrSearch : public testing::EachSimdLevel {};

TEST_P(FindStrSearch, FindsTheFirstWordOfTheListInEitherColour) {
  const Dictionary dictionary = TwoWords();
  ASSERT_EQ(dictionary.size(), 2u);
  // A yellow ring at (1, 1) and a white cross at (6, 2), with a grey cross that is no ink.
  const Image screen = testing::Art({"..........",
                                     ".yyY......",
                                     ".y.y...w..",
                                     ".yyy..www.",
                                     ".......w..",
                                     "..g.......",
                                     ".ggg......",
                                     "..g......."},
                                    kScreen);
  const auto colours = ParseColorRanges("ffc800-101010|ffffff-000000");
  ASSERT_TRUE(colours);
  const Rect all{0, 0, 9, 7};
  EXPECT_EQ(FindStr(screen, all, dictionary, "确定|取消", *colours, 1.0), (Match{0, 6, 2}));
  EXPECT_EQ(FindStr(screen, all, dictionary, "取消|确定", *colours, 1.0), (Match{0, 1, 1}));
  EXPECT_EQ(FindStr(screen, all, dictionary, "|没有|取消", *colours, 1.0), (Match{2, 1, 1}));
  // Only white: the yellow ring is background.
  const auto white = ParseColorRanges("ffffff-000000");
  EXPECT_EQ(FindStr(screen, all, dictionary, "取消|确定", *white, 1.0), (Match{1, 6, 2}));
  // The region, in image coordinates, may cut a word off.
  EXPECT_FALSE(FindStr(screen, {0, 0, 7, 7}, dictionary, "确定", *colours, 1.0).found());
  EXPECT_EQ(FindStr(screen, {5, 1, 9, 5}, dictionary, "确定", *colours, 1.0), (Match{0, 6, 2}));
}

TEST_P(FindStrSearch, SimilarityCountsInkAndBackgroundAlike) {
  const Dictionary dictionary = TwoWords();
  // A ring with one pixel of ink missing: 8 of 9 agree.
  const Image screen = testing::Art({".....", ".yy..", ".y.y.", ".yyy.", "....."}, kScreen);
  const auto yellow = ParseColorRanges("ffc800-000000");
  EXPECT_FALSE(FindStr(screen, {0, 0, 4, 4}, dictionary, "取消", *yellow, 0.9).found());
  EXPECT_EQ(FindStr(screen, {0, 0, 4, 4}, dictionary, "取消", *yellow, 0.88), (Match{0, 1, 1}));
}

// The text search against the plain picture search of the region's ink on random cases: patterns
// wider than 64 pixels, regions cut anywhere, near copies of the pattern and other ink about.
TEST_P(FindStrSearch, AgreesWithThePlainSearchOfTheInk) {
  std::mt19937 rng(11);
  const auto Int = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const std::uint32_t kInkColour = 0xffc800, kOtherInk = 0xffffff;
  const auto colours = ParseColorRanges("ffc800-303030|ffffff-000000");
  ASSERT_TRUE(colours);
  int found = 0;
  for (int round = 0; round < 300; ++round) {
    Glyph glyph;
    glyph.width = Int(1, round % 3 == 0 ? 140 : 30);
    glyph.height = Int(1, 14);
    for (int i = 0; i < glyph.width * glyph.height; ++i) glyph.ink.push_back(Int(0, 9) < 4);
    Dictionary dictionary;
    dictionary.Add("字", glyph);
    Image screen(Int(1, 200), Int(1, 40));
    for (auto& p : screen.pixels) {
      const int kind = Int(0, 9);
      p = 0xff000000u | (kind < 2 ? kOtherInk : kind < 4 ? kInkColour + Int(-0x20, 0x20) : 0x202020 + Int(0, 0x40));
    }
    // Copies of the pattern with a few pixels flipped, so that near misses and finds occur.
    for (int copies = Int(0, 3); copies > 0 && glyph.width <= screen.width && glyph.height <= screen.height;
         --copies) {
      const int x0 = Int(0, screen.width - glyph.width), y0 = Int(0, screen.height - glyph.height);
      for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
          const bool ink = glyph.at(x, y) != (Int(0, 99) < 6);
          screen.set(x0 + x, y0 + y, 0xff000000u | (ink ? kInkColour : 0x202020));
        }
    }
    const Rect region{Int(-3, screen.width / 2), Int(-3, screen.height / 2), Int(0, screen.width + 3),
                      Int(0, screen.height + 3)};
    const double similarity = std::array{1.0, 0.95, 0.9, 0.8, 0.5}[std::size_t(Int(0, 4))];
    const Rect area{std::max(region.x1, 0), std::max(region.y1, 0), std::min(region.x2, screen.width - 1),
                    std::min(region.y2, screen.height - 1)};
    Match expected;
    if (!area.empty()) {
      Image ink(area.width(), area.height());
      for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x) {
          const std::uint32_t p = screen.at(area.x1 + x, area.y1 + y);
          const bool inked = (*colours)[0].contains(p) || (*colours)[1].contains(p);
          ink.set(x, y, inked ? 0xffffffffu : 0xff000000u);
        }
      const Match m = testing::ReferenceFindPic(ink, {0, 0, ink.width - 1, ink.height - 1},
                                                dictionary.Find("字"), ColorDelta{}, similarity, 0,
                                                testing::Corners::kCounted);
      if (m.found()) expected = Match{1, m.x + area.x1, m.y + area.y1};
    }
    found += expected.found();
    EXPECT_EQ(FindStr(screen, region, dictionary, "没有|字", *colours, similarity), expected)
        << "round " << round;
  }
  EXPECT_GT(found, 30) << "the cases find something often enough to test it";
}

TEST(Dictionary, RejectsMalformedLinesWithTheirNumber) {
  // The last two: a word no search names, one saved in GBK ("确定").
  const char* bad[] = {"a\t01,1\n", "a\t012\n", "a 01\n", "\t01\n", "ok\t1\nbad\n",
                       "a|b\t01\n", "\xC8\xB7\xB6\xA8\t01\n"};
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(Dictionary::Parse(text, &error)) << text;
    EXPECT_NE(error.find("line "), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(Dictionary::Parse("ok\t1\nbad\n", &error));
  EXPECT_EQ(error.rfind("line 2", 0), 0u) << error;
}

// The same two entries as editors save them: each way reads as the plain file does.
TEST(Dictionary, ReadsTheFileAsEditorsSaveIt) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"plain", "确定\t010,111\n# note\n取消\t11,01\n"},
      {"a byte order mark before an entry", "\xEF\xBB\xBF确定\t010,111\n取消\t11,01\n"},
      {"a byte order mark before a comment", "\xEF\xBB\xBF# words\n确定\t010,111\n取消\t11,01"},
      {"CR LF, and none after the last line", "确定\t010,111\r\n\r\n取消\t11,01"},
      {"CR alone", "确定\t010,111\r# note\r取消\t11,01\r"},
      {"spaces and tabs after the rows, blank lines of them", "确定\t010,111  \n \t\n取消\t11,01\t\n   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const auto dictionary = Dictionary::Parse(c.text, &error);
    ASSERT_TRUE(dictionary) << error;
    EXPECT_EQ(dictionary->size(), 2u);
    ASSERT_EQ(dictionary->Find("确定").size(), 1u);
    ASSERT_EQ(dictionary->Find("取消").size(), 1u);
    const Image& ok = dictionary->Find("确定")[0]->image();
    EXPECT_EQ(ok.width, 3);
    EXPECT_EQ(ok.height, 2);
    EXPECT_EQ(dictionary->Packed("取消")[0].ink, 3);
  }
}

TEST(Dictionary, EntryWrittenFromAPictureReadsBack) {
  const Image picture = testing::Art({"......", "..y...", ".yyy..", "..Y...", "......"}, kScreen);
  const auto yellow = ParseColorRanges("ffc800-101010");
  const Glyph glyph = GlyphFromImage(picture, *yellow);
  EXPECT_EQ(glyph.width, 3);
  EXPECT_EQ(glyph.height, 3);
  const std::string line = FormatDictionaryEntry("确定", glyph);
  EXPECT_EQ(line, "确定\t010,111,010");
  const auto dictionary = Dictionary::Parse(line);
  ASSERT_TRUE(dictionary);
  EXPECT_EQ(FindStr(picture, {0, 0, 5, 4}, *dictionary, "确定", *yellow, 1.0), (Match{0, 1, 1}));
}

// The words an entry may carry are just those whose entry reads back under them.
TEST(Dictionary, AWordIsRefusedJustWhenItsEntryWouldNotBeFoundUnderIt) {
  const Glyph glyph{2, 1, {true, false}};
  struct Case {
    std::string word;
    bool accepted;
  };
  const Case cases[] = {
      {"确定", true},
      {"a#1", true},
      {"a b", true},
      {"", false},
      {"#1", false},
      {"a\tb", false},
      {"a\nb", false},
      {"a\rb", false},
      {"a\x01"
       "b",
       true},
      {"a|b", false},
      {"\xb6\xd4", false},  // GBK bytes, as a terminal in that code page types them
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DictionaryWordProblem(c.word).empty(), c.accepted) << c.word;
    const auto dictionary = Dictionary::Parse(FormatDictionaryEntry(c.word, glyph) + "\n");
    const bool reads_back = dictionary && dictionary->Find(c.word).size() == 1;
    EXPECT_EQ(reads_back, c.accepted) << c.word;
  }
}

TEST(ColorRanges, ParseColourTexts) {
  const auto two = ParseColorRanges("ffc800-303030|FFFFFF");
  ASSERT_TRUE(two);
  ASSERT_EQ(two->size(), 2u);
  EXPECT_EQ((*two)[0].color, 0xffc800u);
  EXPECT_EQ((*two)[0].delta, (ColorDelta{0x30, 0x30, 0x30}));
  EXPECT_EQ((*two)[1].color, 0xffffffu);
  EXPECT_EQ((*two)[1].delta, ColorDelta{});
  for (const char* bad : {"", "ffc80-303030", "ffc800-30303", "ffc800-", "gfc800", "|ffc800"})
    EXPECT_FALSE(ParseColorRanges(bad)) << bad;
}

INSTANTIATE_TEST_SUITE_P(EachInstructionSet, FindStrSearch, testing::kSimdLevels,
                         testing::SimdLevelName);

}  // namespace
}  // namespace orvo::vision
