// The palette of an area and its index of every pixel, against the pixels themselves, on every
// instruction set: panels with text and a patch of scenery, areas of widths around the vector
// sizes; the tables of the lookups that reject positions (the lookups: survivors32_test.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "each_simd_level.h"
#include "vision/palette_index.h"
#include "vision/simd_level.h"
#include "vision/strip_ranges.h"
#include "vision/tile_ranges.h"

namespace orvo::vision {
namespace {

using detail::PaletteIndex;

constexpr std::uint32_t kPanel = 0x181822, kInk = 0xe6e6e6, kGold = 0xfad23c;

// A panel with strokes of two inks, and noise of many colours over its right quarter.
Image PanelWithText(std::mt19937& rng, int w, int h) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t c = kPanel;
      if (rng() % 4 == 0) c = y % 3 ? kInk : kGold;
      if (x >= w * 3 / 4) c = 0x406020 + (rng() % 40) * 0x010101;
      image.set(x, y, 0xff000000u | c);
    }
  return image;
}

class Palette : public testing::EachSimdLevel {};

INSTANTIATE_TEST_SUITE_P(EachInstructionSet, Palette, testing::kSimdLevels, testing::SimdLevelName);

TEST_P(Palette, IndexNamesTheCommonColourOfEveryPixelAndZeroForTheRest) {
  std::mt19937 rng(3);
  for (const auto& [w, h] : {std::pair{20, 3}, {31, 9}, {32, 8}, {33, 17}, {64, 20}, {100, 40}}) {
    const Image image = PanelWithText(rng, w + 4, h + 3);
    const Rect area{2, 1, 2 + w - 1, 1 + h - 1};
    detail::StripRanges strips;
    detail::ComputeStripRanges(image, area, strips);
    PaletteIndex palette;
    detail::ComputePaletteIndex(strips, palette);
    ASSERT_FALSE(palette.empty()) << w << "x" << h;
    EXPECT_EQ(palette.colours[0], kPanel);  // the most common first
    EXPECT_NE(std::find(palette.colours.begin(), palette.colours.end(), kInk), palette.colours.end());
    ASSERT_LE(palette.colours.size(), std::size_t(PaletteIndex::kMaxColours));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::uint32_t rgb = image.at(area.x1 + x, area.y1 + y) & 0xffffff;
        const auto found = std::find(palette.colours.begin(), palette.colours.end(), rgb);
        const int want = found == palette.colours.end() ? 0 : int(found - palette.colours.begin()) + 1;
        ASSERT_EQ(palette.index[std::size_t(strips.index(area.x1 + x, area.y1 + y))], want)
            << w << "x" << h << " at " << x << "," << y;
      }
      // Wide loads past a row's end read the padding: it names no colour.
      for (std::ptrdiff_t x = w; x < strips.stride; ++x)
        ASSERT_EQ(palette.index[std::size_t(y * strips.stride + x)], 0) << "padding of row " << y;
    }
    // Each strip's set: the indices met from its pixel down over kStripHeight rows (cut short at
    // the bottom), bits 0 to 7 in one plane and 8 to 15 in the other.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        unsigned want = 0;
        for (int k = y; k < std::min(h, y + detail::kStripHeight); ++k)
          want |= 1u << palette.index[std::size_t(strips.index(area.x1 + x, area.y1 + k))];
        const std::size_t at = std::size_t(strips.index(area.x1 + x, area.y1 + y));
        ASSERT_EQ(palette.sets[at] | palette.sets[at + std::size_t(palette.plane_size)] << 8, want)
            << w << "x" << h << " strip " << x << "," << y;
      }
  }
}

// Each square of 2 x 2 tiles holds the set of the pixels under it, cut short at the area's edges.
TEST_P(Palette, SquaresHoldTheSetOfTheirPixels) {
  std::mt19937 rng(9);
  for (const auto& [w, h] : {std::pair{8, 8}, {9, 7}, {31, 17}, {64, 40}, {77, 33}}) {
    const Image image = PanelWithText(rng, w + 3, h + 3);
    const Rect area{1, 2, w, h + 1};
    detail::StripRanges strips;
    detail::ComputeStripRanges(image, area, strips);
    detail::TileRanges tiles;
    detail::TileRangesFromStrips(strips, tiles);
    PaletteIndex palette;
    detail::ComputePaletteIndex(strips, palette);
    ASSERT_FALSE(palette.empty());
    detail::ComputeSquareSets(strips, tiles, palette);
    for (int j = 0; j < tiles.rows; ++j)
      for (int i = 0; i < tiles.columns; ++i) {
        std::uint32_t want = 0;
        for (int y = j * 8; y < std::min(h, j * 8 + 16); ++y)
          for (int x = i * 8; x < std::min(w, i * 8 + 16); ++x)
            want |= 1u << palette.index[std::size_t(strips.index(area.x1 + x, area.y1 + y))];
        ASSERT_EQ(palette.square_sets[std::size_t(tiles.index(i, j))], want) << w << "x" << h << " square " << i << "," << j;
      }
  }
}

TEST(PaletteIndex, StripsProvenAreTheSampledSetsWithoutTheOpenColours) {
  PaletteIndex palette;
  palette.set_shares = {{0b0110, 0.5f}, {0b0010, 0.25f}, {0b1001, 0.25f}};
  EXPECT_FLOAT_EQ(palette.ShareOfStripsProven(0b0001), 0.75f);  // all but the set with "other"
  EXPECT_FLOAT_EQ(palette.ShareOfStripsProven(0b0011), 0.0f);
  EXPECT_FLOAT_EQ(palette.ShareOfStripsProven(0b1000), 0.75f);
  std::uint8_t table[16] = {0, 0xff, 0, 0xff};
  EXPECT_EQ(PaletteIndex::MayMatch(table), 0xfff5);  // 0, 2 and the unused 4 to 15
}

TEST(PaletteIndex, AreasOfScatteredColoursHaveNone) {
  std::mt19937 rng(4);
  Image image(120, 90);
  for (auto& p : image.pixels) p = 0xff000000u | (rng() & 0xffffff);
  detail::StripRanges strips;
  detail::ComputeStripRanges(image, {0, 0, 119, 89}, strips);
  PaletteIndex palette;
  palette.colours = {1, 2, 3};  // left over from an earlier search
  detail::ComputePaletteIndex(strips, palette);
  EXPECT_TRUE(palette.empty());
}

TEST(PaletteIndex, TableMarksThePaletteColoursBeyondTheDelta) {
  PaletteIndex palette;
  palette.colours = {0x181822, 0xe6e6e6, 0x505050};
  std::uint8_t table[16];
  palette.Table(0x606060, {0x50, 0x50, 0x50}, table);
  EXPECT_EQ(table[0], 0);     // other colours: nothing is known
  EXPECT_EQ(table[1], 0);     // 0x18..0x22 lie within 0x50 of 0x60
  EXPECT_EQ(table[2], 0xff);  // 0xe6 does not
  EXPECT_EQ(table[3], 0);
  for (int k = 4; k < 16; ++k) EXPECT_EQ(table[k], 0) << k;
  palette.Table(0x181822, {0, 0, 0}, table);
  EXPECT_EQ(table[1], 0);
  EXPECT_EQ(table[2], 0xff);
  EXPECT_EQ(table[3], 0xff);
}

}  // namespace
}  // namespace orvo::vision
