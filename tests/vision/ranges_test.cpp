// The ranges behind the search's proofs against plain minimums and maximums, on every
// instruction set: areas of every width around the vector sizes, cut short at the bottom.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "each_simd_level.h"
#include "vision/strip_ranges.h"
#include "vision/tile_ranges.h"

namespace orvo::vision {
namespace {

class Ranges : public testing::EachSimdLevel {};

Image RandomImage(std::mt19937& rng, int w, int h) {
  Image image(w, h);
  // Few values per channel, so that ties and both ends of the byte range are common.
  const std::uint32_t values[] = {0, 1, 127, 128, 254, 255};
  for (auto& p : image.pixels) {
    std::uint32_t pixel = 0;
    for (int c = 0; c < 4; ++c) pixel |= values[rng() % 6] << (8 * c);
    p = pixel;
  }
  return image;
}

int Channel(std::uint32_t pixel, int c) { return int(pixel >> (8 * c) & 255); }

TEST_P(Ranges, StripsHoldEachColumnsRangeOverTheRowsBelow) {
  std::mt19937 rng(5);
  for (const auto& [w, h] : {std::pair{1, 1}, {7, 3}, {31, 9}, {32, 8}, {33, 17}, {48, 16}, {17, 15}, {64, 20}, {70, 12}, {100, 30}, {40, 150}}) {
    const Image image = RandomImage(rng, w + 5, h + 4);
    const Rect area{3, 2, 3 + w - 1, 2 + h - 1};
    detail::StripRanges strips;
    detail::ComputeStripRanges(image, area, strips);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) {
          int lo = 255, hi = 0;
          for (int k = y; k < std::min(h, y + detail::kStripHeight); ++k) {
            lo = std::min(lo, Channel(image.at(area.x1 + x, area.y1 + k), c));
            hi = std::max(hi, Channel(image.at(area.x1 + x, area.y1 + k), c));
          }
          const std::ptrdiff_t at = strips.index(area.x1 + x, area.y1 + y);
          ASSERT_EQ(strips.bytes[std::size_t(2 * c * strips.plane_size + at)], lo) << w << "x" << h << " " << x << "," << y;
          ASSERT_EQ(strips.bytes[std::size_t((2 * c + 1) * strips.plane_size + at)], 255 - hi);
          ASSERT_EQ(strips.single()[c * strips.plane_size + at], Channel(image.at(area.x1 + x, area.y1 + y), c));
        }
  }
}

// The squares of 2 x 2 tiles worked out from the strips agree with those from the pixels.
TEST_P(Ranges, TilesFromTheStripsAgreeWithTilesFromThePixels) {
  std::mt19937 rng(6);
  for (const auto& [w, h] : {std::pair{1, 1}, {8, 8}, {9, 7}, {30, 17}, {64, 40}, {77, 33}, {135, 50}}) {
    const Image image = RandomImage(rng, w + 3, h + 3);
    const Rect area{1, 2, w, h + 1};
    detail::StripRanges strips;
    detail::TileRanges from_strips, from_pixels;
    detail::ComputeStripRanges(image, area, strips);
    detail::TileRangesFromStrips(strips, from_strips);
    detail::ComputeTileRanges(image, area, from_pixels);
    ASSERT_EQ(from_strips.columns, from_pixels.columns);
    ASSERT_EQ(from_strips.rows, from_pixels.rows);
    ASSERT_EQ(from_strips.low.size(), from_pixels.low.size());
    for (std::size_t i = 0; i < from_strips.low.size(); ++i) {
      // Alpha proves nothing either way: only the colour channels are compared.
      EXPECT_EQ(from_strips.low[i] & 0xffffff, from_pixels.low[i] & 0xffffff) << w << "x" << h << " square " << i;
      EXPECT_EQ(from_strips.high[i] & 0xffffff, from_pixels.high[i] & 0xffffff) << w << "x" << h << " square " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachInstructionSet, Ranges, testing::kSimdLevels,
                         testing::SimdLevelName);

}  // namespace
}  // namespace orvo::vision
