#include "vision/find_pic.h"

#include <gtest/gtest.h>

#include <vector>

#include "art.h"
#include "each_simd_level.h"

namespace orvo::vision {
namespace {

using testing::Art;
using testing::Filled;
using testing::Paste;
using testing::Tpl;

const testing::Legend kColors = {{'.', 0x101010}, {'r', 0xff0000}, {'g', 0x00ff00},
                                 {'b', 0x0000ff}, {'w', 0xffffff}, {'k', 0x000000},
                                 {'y', 0xffff00}, {'c', 0x00ffff}, {'m', 0xff00ff},
                                 {'t', 0x123456}};

Match Find(const Image& image, std::vector<TemplatePtr> list, ColorDelta delta = {},
           double similarity = 1.0, int direction = 0, Rect region = {0, 0, 9999, 9999}) {
  return FindPic(image, region, list, delta, similarity, direction);
}

// Every instruction set meets these chosen edge cases, not only the random ones.
class FindPicDelta : public testing::EachSimdLevel {};
class FindPicSimilarity : public testing::EachSimdLevel {};
class FindPicTransparency : public testing::EachSimdLevel {};
class FindPicDirection : public testing::EachSimdLevel {};
class FindPicList : public testing::EachSimdLevel {};
class FindPicRegion : public testing::EachSimdLevel {};

TEST_P(FindPicDelta, EachChannelMayDifferByItsDeltaAndNoMore) {
  struct Case {
    std::uint32_t pixel;
    ColorDelta delta;
    bool found;
  } cases[] = {
      {0x808080, {0, 0, 0}, true},        {0x818080, {0, 0, 0}, false},
      {0x858080, {5, 5, 5}, true},        {0x868080, {5, 5, 5}, false},
      {0x7b8080, {5, 5, 5}, true},        {0x7a8080, {5, 5, 5}, false},
      {0x808580, {5, 5, 5}, true},        {0x807a80, {5, 5, 5}, false},
      {0x808085, {5, 5, 5}, true},        {0x808086, {5, 5, 5}, false},
      {0x8a8080, {10, 0, 0}, true},       {0x80807f, {10, 0, 0}, false},  // per channel
      {0xd0d0d0, {0x50, 0x50, 0x50}, true}, {0x2f8080, {0x50, 0x50, 0x50}, false},
      {0x80808080, {0, 0, 0}, true},      // alpha never counts
  };
  const auto t = std::make_shared<const Template>(Filled(1, 1, 0x808080));
  for (const Case& c : cases) {
    Image image = Filled(3, 3, 0x000000);
    image.set(1, 1, c.pixel);
    EXPECT_EQ(Find(image, {t}, c.delta).found(), c.found) << std::hex << c.pixel;
  }
}

TEST_P(FindPicDelta, WholeFlatAreasMayDifferByTheDeltaAndNoMore) {
  // Flat 4 x 4 blocks on a big picture: what a block-wise shortcut must not get wrong.
  Image picture(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) picture.set(x, y, 0xff000000u | ((x < 4 ? 0x406080u : 0xa0c020u) + (y < 4 ? 0 : 0x10)));
  const auto t = std::make_shared<const Template>(picture);
  struct Case {
    std::uint32_t added;  // to every pixel of the copy on screen
    int block_only;       // -1: all; else only the block at (block_only * 4, 0)
    bool found;
  } cases[] = {
      {0x050505, -1, true}, {0x060000, -1, false}, {0x000600, -1, false}, {0x000006, -1, false},
      {0x060000, 0, false}, {0x000006, 1, false}, {0x050000, 1, true},
  };
  for (const Case& c : cases) {
    Image screen = Filled(90, 90, 0x000000);
    Image copy = picture;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (c.block_only < 0 || (x / 4 == c.block_only && y < 4)) copy.set(x, y, copy.at(x, y) + c.added);
    Paste(screen, copy, 61, 70);
    EXPECT_EQ(Find(screen, {t}, {5, 5, 5}).found(), c.found) << std::hex << c.added << " " << c.block_only;
  }
}

// One template searched with many deltas in turn, over a screen large enough for the proofs over
// bands of positions: each search compares with its own delta's bounds, also after the template
// has been used with more deltas than it keeps.
TEST_P(FindPicDelta, ATemplateSearchedWithManyDeltasInTurnUsesEachOnesBounds) {
  Image picture(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) picture.set(x, y, 0xff000000u | ((x + y) % 3 ? 0x604020u : 0x20a0c0u));
  const auto t = std::make_shared<const Template>(picture);
  for (int round = 0; round < 2; ++round)
    for (const std::uint8_t d : {3, 9, 17, 30, 44, 61, 80}) {
      Image screen = Filled(100, 90, 0x000000);
      Image copy = picture;
      for (auto& p : copy.pixels) p += std::uint32_t(d) << 8;  // green moved by d everywhere
      Paste(screen, copy, 70, 60);
      const std::uint8_t less = std::uint8_t(d - 1);
      EXPECT_EQ(Find(screen, {t}, {d, d, d}), (Match{0, 70, 60})) << int(d) << " round " << round;
      EXPECT_FALSE(Find(screen, {t}, {less, less, less}).found()) << int(d) << " round " << round;
      EXPECT_EQ(Find(screen, {t}, {0, d, 0}), (Match{0, 70, 60})) << int(d) << " round " << round;
    }
}

// The bounds kept by all templates together stay within their limit: past it a template's are
// made for each search and not kept, and what templates kept is given back when they go.
TEST(TemplateLanes, AllTemplatesTogetherKeepNoMoreThanTheirLimit) {
  const std::int64_t before = Template::KeptLaneBytes();
  std::vector<TemplatePtr> many;
  for (std::uint32_t i = 0; i < 60; ++i) {  // 3 600 counted pixels, 1.4 MB of bounds each
    Image image(60, 60);
    for (std::size_t p = 0; p < image.pixels.size(); ++p)
      image.pixels[p] = 0xff000000u | ((std::uint32_t(p) * 2654435761u + i) & 0xffffffu);
    many.push_back(std::make_shared<const Template>(std::move(image)));
  }
  const ColorDelta delta{5, 5, 5};
  int kept = 0;
  for (const TemplatePtr& t : many) kept += t->lanes(delta) == t->lanes(delta);
  EXPECT_GT(kept, 10);
  EXPECT_LT(kept, 60);
  EXPECT_LE(Template::KeptLaneBytes(), std::int64_t(48) << 20);
  EXPECT_EQ(many.front()->lanes(delta), many.front()->lanes(delta));
  EXPECT_NE(many.back()->lanes(delta), many.back()->lanes(delta));
  many.clear();
  EXPECT_EQ(Template::KeptLaneBytes(), before);
}

TEST_P(FindPicSimilarity, AllowsTheFractionOfCountedPixelsToDiffer) {
  // Ten distinct pixels; `changed` of them are altered in the image.
  const auto t = Tpl({"rgbwy", "cmkrg"}, kColors);
  struct Case {
    int changed;
    double similarity;
    bool found;
  } cases[] = {
      {0, 1.0, true}, {1, 1.0, false}, {1, 0.9, true},  {2, 0.9, false}, {2, 0.8, true},
      {3, 0.8, false}, {1, 0.85, true}, {2, 0.85, false}, {10, 0.0, true}, {0, 1.01, false},
  };
  for (const Case& c : cases) {
    Image image = Filled(9, 6, 0x101010);
    Paste(image, t->image(), 2, 3);
    for (int i = 0; i < c.changed; ++i) image.set(2 + i % 5, 3 + i / 5, 0x445566);
    const Match m = Find(image, {t}, {}, c.similarity);
    EXPECT_EQ(m.found(), c.found) << c.changed << " at " << c.similarity;
    if (c.found && c.similarity > 0) {
      EXPECT_EQ(m, (Match{0, 2, 3}));
    }
  }
}

TEST_P(FindPicSimilarity, BudgetIsTheLargestAcceptedMismatchCount) {
  EXPECT_EQ(MismatchBudget(10, 0.9), 1);
  EXPECT_EQ(MismatchBudget(10, 0.85), 1);
  EXPECT_EQ(MismatchBudget(10, 1.0), 0);
  EXPECT_EQ(MismatchBudget(10, 1.5), -1);
  EXPECT_EQ(MismatchBudget(10, 0.0), 10);
  EXPECT_EQ(MismatchBudget(10, -1.0), 10);
  EXPECT_EQ(MismatchBudget(400, 0.9), 40);  // (400 - 40) / 400 is 0.9 exactly
  EXPECT_EQ(MismatchBudget(3, 0.7), 0);     // 2 / 3 < 0.7
  EXPECT_EQ(MismatchBudget(0, 0.5), -1);
}

TEST_P(FindPicTransparency, CornerColourIsNeitherMatchedNorCounted) {
  // Corners 't': the 't' pixels are transparent, including the one inside.
  const auto t = Tpl({"trt", "rtr", "trt"}, kColors);
  ASSERT_TRUE(t->transparent());
  EXPECT_EQ(*t->transparent(), 0x123456u);
  EXPECT_EQ(t->counted(), 4);
  Image image = Filled(6, 6, 0x101010);
  Paste(image, Art({"gr.", "rbr", "wry"}, kColors), 2, 1);
  EXPECT_EQ(Find(image, {t}), (Match{0, 2, 1}));
  image.set(3, 1, 0x00ff00);  // one of four counted pixels differs: 3 / 4
  EXPECT_FALSE(Find(image, {t}, {}, 0.76).found());
  EXPECT_EQ(Find(image, {t}, {}, 0.75), (Match{0, 2, 1}));
}

TEST_P(FindPicTransparency, NoTransparencyWhenCornersDifferOrThePictureIsOneColour) {
  const auto corners_differ = Tpl({"trt", "rrr", "trg"}, kColors);
  EXPECT_FALSE(corners_differ->transparent());
  EXPECT_EQ(corners_differ->counted(), 9);
  const auto one_colour = Tpl({"rr", "rr"}, kColors);
  EXPECT_FALSE(one_colour->transparent());
  Image image = Filled(5, 5, 0x101010);
  EXPECT_FALSE(Find(image, {one_colour}).found());  // a solid picture finds only its colour
  Paste(image, Art({"rr", "rr"}, kColors), 3, 2);
  EXPECT_EQ(Find(image, {one_colour}), (Match{0, 3, 2}));
}

TEST_P(FindPicDirection, EachDirectionFindsItsOwnFirstPosition) {
  // Four copies at the corners of a grid, and rows always the outer order.
  const auto t = Tpl({"rg", "bw"}, kColors);
  Image image = Filled(12, 10, 0x101010);
  for (auto [x, y] : {std::pair{1, 1}, {8, 1}, {1, 6}, {8, 6}}) Paste(image, t->image(), x, y);
  const Match expected[] = {{0, 1, 1}, {0, 1, 6}, {0, 8, 1}, {0, 8, 6}};
  for (int direction = 0; direction < 4; ++direction)
    EXPECT_EQ(Find(image, {t}, {}, 1.0, direction), expected[direction]) << direction;
  EXPECT_EQ(Find(image, {t}, {}, 1.0, 7), expected[0]);  // unknown: as 0

  Image rows = Filled(12, 10, 0x101010);
  Paste(rows, t->image(), 8, 1);  // top row, right
  Paste(rows, t->image(), 1, 3);  // lower row, left
  const Match rows_first[] = {{0, 8, 1}, {0, 1, 3}, {0, 8, 1}, {0, 1, 3}};
  for (int direction = 0; direction < 4; ++direction)
    EXPECT_EQ(Find(rows, {t}, {}, 1.0, direction), rows_first[direction]) << direction;
}

TEST_P(FindPicList, FirstTemplateInListOrderWinsAndEmptyNamesKeepTheirIndex) {
  const auto a = Tpl({"rg", "bw"}, kColors);
  const auto b = Tpl({"yc", "mk"}, kColors);
  Image image = Filled(10, 10, 0x101010);
  Paste(image, b->image(), 0, 0);  // b comes first on screen
  Paste(image, a->image(), 7, 7);
  EXPECT_EQ(Find(image, {nullptr, a, b}), (Match{1, 7, 7}));
  EXPECT_EQ(Find(image, {nullptr, nullptr, b, a}), (Match{2, 0, 0}));
  EXPECT_FALSE(Find(image, {nullptr, nullptr}).found());
  EXPECT_FALSE(Find(image, {}).found());
}

TEST_P(FindPicRegion, TemplateLargerThanTheRegionNeverMatches) {
  const auto t = Tpl({"rgb", "wyc"}, kColors);
  Image image = Filled(10, 10, 0x101010);
  Paste(image, t->image(), 4, 4);
  EXPECT_EQ(Find(image, {t}, {}, 1.0, 0, {4, 4, 6, 5}), (Match{0, 4, 4}));  // exactly fits
  EXPECT_FALSE(Find(image, {t}, {}, 1.0, 0, {4, 4, 5, 5}).found());          // one too narrow
  EXPECT_FALSE(Find(image, {t}, {}, 1.0, 0, {4, 4, 6, 4}).found());          // one too low
  EXPECT_FALSE(Find(image, {t}, {}, 0.0, 0, {4, 4, 5, 5}).found());  // even when all is allowed
  EXPECT_FALSE(Find(image, {t}, {}, 1.0, 0, {5, 5, 4, 4}).found());  // empty region
}

TEST_P(FindPicRegion, RegionIsClippedToTheImageAndResultsAreImageCoordinates) {
  const auto t = Tpl({"rgb", "wyc"}, kColors);
  Image image = Filled(10, 8, 0x101010);
  Paste(image, t->image(), 7, 6);  // touching the bottom-right corner
  EXPECT_EQ(Find(image, {t}, {}, 1.0, 0, {-50, -50, 500, 500}), (Match{0, 7, 6}));
  EXPECT_EQ(Find(image, {t}, {}, 1.0, 0, {5, 5, 500, 500}), (Match{0, 7, 6}));
  EXPECT_FALSE(Find(image, {t}, {}, 1.0, 0, {20, 20, 30, 30}).found());  // wholly outside
  EXPECT_FALSE(Find(image, {t}, {}, 1.0, 0, {0, 0, 8, 7}).found());  // cuts the copy
}

INSTANTIATE_TEST_SUITE_P(EachInstructionSet, FindPicDelta, testing::kSimdLevels,
                         testing::SimdLevelName);
INSTANTIATE_TEST_SUITE_P(EachInstructionSet, FindPicSimilarity, testing::kSimdLevels,
                         testing::SimdLevelName);
INSTANTIATE_TEST_SUITE_P(EachInstructionSet, FindPicTransparency, testing::kSimdLevels,
                         testing::SimdLevelName);
INSTANTIATE_TEST_SUITE_P(EachInstructionSet, FindPicDirection, testing::kSimdLevels,
                         testing::SimdLevelName);
INSTANTIATE_TEST_SUITE_P(EachInstructionSet, FindPicList, testing::kSimdLevels,
                         testing::SimdLevelName);
INSTANTIATE_TEST_SUITE_P(EachInstructionSet, FindPicRegion, testing::kSimdLevels,
                         testing::SimdLevelName);

}  // namespace
}  // namespace orvo::vision
