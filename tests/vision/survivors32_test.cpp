// The AVX2 counts over 32 positions against plain counts: the full comparison, with each pixel's
// bounds as one record, by the definition of a matching channel (templates of random colours,
// screens whose channels lie at and next to the edges of the matching ranges and at 0 and 255,
// where they are cut off, deltas from none to the widest); the strips' proofs (bytes at and next
// to their bounds); the palette's lookups. All with more tests than the byte counters' 255, and
// needs above it (also a whole number of batches of 255, the last one full).

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "vision/color.h"
#include "vision/delta_lanes.h"
#include "vision/simd_level.h"
#include "vision/survivors32.h"
#include "vision/template.h"
#include "vision/template_analysis.h"

namespace orvo::vision {
namespace {

// The lanes whose count is under `need`, and the needs worth asking about for these counts: 1,
// the smallest, the middle, the largest and one above it.
std::uint32_t Under(const std::vector<int>& counts, int need) {
  std::uint32_t bits = 0;
  for (int lane = 0; lane < 32; ++lane) bits |= std::uint32_t(counts[std::size_t(lane)] < need) << lane;
  return bits;
}
std::vector<int> NeedsFor(std::vector<int> counts) {
  std::sort(counts.begin(), counts.end());
  return {1, counts[0], counts[16], counts[31], counts[31] + 1};
}

// A template of `pixels` counted pixels in one row, of random colours, some near 0 and 255.
Template RandomTemplate(std::mt19937& rng, int pixels) {
  Image image(pixels, 1);
  for (int x = 0; x < pixels; ++x) {
    std::uint32_t c = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const int kind = int(rng() % 4);
      const int v = kind == 0 ? int(rng() % 6) : kind == 1 ? 250 + int(rng() % 6) : int(rng() % 256);
      c |= std::uint32_t(v) << shift;
    }
    image.set(x, 0, c);
  }
  return Template(image, Transparency::kNone);
}

TEST(Survivors32, FullComparisonLeavesThePositionsWithFewerDifferingPixelsThanNeeded) {
  if (CurrentSimdLevel() != SimdLevel::kAvx2) GTEST_SKIP() << "the comparison takes AVX2";
  std::mt19937 rng(11);
  const ColorDelta deltas[] = {{0, 0, 0}, {0x50, 0x50, 0x50}, {1, 2, 3}, {255, 0, 10}};
  for (const ColorDelta delta : deltas) {
    for (const int pixels : {1, 17, 300, 700, 765}) {
      const Template t = RandomTemplate(rng, pixels);
      const auto lanes = detail::MakeDeltaLanes(t, delta);
      const auto& order = t.analysis().order;
      // Planes of blue, green and red; each pixel of the template is compared at its own place.
      const std::ptrdiff_t plane = 32 + 2 * std::ptrdiff_t(pixels);
      std::vector<std::uint8_t> planes(3 * std::size_t(plane));
      std::vector<std::ptrdiff_t> offset(order.size());
      std::vector<std::uint32_t> number(order.size());
      for (std::size_t i = 0; i < order.size(); ++i) {
        offset[i] = std::ptrdiff_t(rng() % (2 * std::size_t(pixels)));
        number[i] = std::uint32_t(i);
      }
      // Screen values at the edges of some pixel's range, one beyond them, or anything.
      const int d[3] = {delta.b, delta.g, delta.r};
      for (int c = 0; c < 3; ++c)
        for (std::ptrdiff_t k = 0; k < plane; ++k) {
          const int t_value = int(order[rng() % order.size()].rgb >> (8 * c) & 255);
          const int choices[5] = {t_value - d[c], t_value - d[c] - 1, t_value + d[c], t_value + d[c] + 1,
                                  int(rng() % 256)};
          planes[std::size_t(c * plane + k)] = std::uint8_t(std::clamp(choices[rng() % 5], 0, 255));
        }
      std::vector<int> differing(32, 0);
      for (int lane = 0; lane < 32; ++lane)
        for (std::size_t i = 0; i < order.size(); ++i) {
          const std::size_t at = std::size_t(offset[i] + lane);
          const std::uint32_t screen = std::uint32_t(planes[at]) | std::uint32_t(planes[std::size_t(plane) + at]) << 8 |
                                       std::uint32_t(planes[2 * std::size_t(plane) + at]) << 16;
          differing[std::size_t(lane)] += !WithinDelta(screen, order[i].rgb, delta);
        }
      for (const int need : NeedsFor(differing)) {
        EXPECT_EQ(detail::FullComparisonSurvivors32(planes.data(), plane, offset.data(), lanes->pixel_records.data(),
                                                    number.data(), offset.size(), need),
                  Under(differing, need))
            << pixels << " pixels, delta " << int(delta.r) << "," << int(delta.g) << "," << int(delta.b)
            << ", need " << need;
      }
    }
  }
}

TEST(Survivors32, StripProofsLeaveTheStripsWithFewerProofsThanNeeded) {
  if (CurrentSimdLevel() != SimdLevel::kAvx2) GTEST_SKIP() << "the proofs take AVX2";
  std::mt19937 rng(12);
  for (const std::size_t tests : {1, 17, 300, 700}) {
    std::vector<std::uint8_t> bytes(64 + 2 * tests);
    std::vector<std::ptrdiff_t> offset(tests);
    std::vector<std::uint8_t> bounds(tests);
    for (auto& b : bytes) b = std::uint8_t(rng() % 256);
    for (std::size_t i = 0; i < offset.size(); ++i) {
      offset[i] = std::ptrdiff_t(rng() % (2 * tests));
      // At the test's first byte, one below it, or anything (255: nothing is above it).
      const int first = bytes[std::size_t(offset[i])];
      const int choices[4] = {first, first - 1, int(rng() % 256), 255};
      bounds[i] = std::uint8_t(std::clamp(choices[rng() % 4], 0, 255));
    }
    std::vector<int> proven(32, 0);
    for (int lane = 0; lane < 32; ++lane)
      for (std::size_t i = 0; i < offset.size(); ++i)
        proven[std::size_t(lane)] += bytes[std::size_t(offset[i] + lane)] > bounds[i];
    for (const int need : NeedsFor(proven))
      EXPECT_EQ(detail::StripProofSurvivors32(bytes.data(), offset.data(), bounds.data(), offset.size(), need),
                Under(proven, need))
          << tests << " tests, need " << need;
  }
}

// The lookups keep exactly the positions with fewer proven differences than needed, also past
// the byte counters' 255 (more pixels than that, and needs above it).
TEST(Survivors32, PaletteLookupsLeaveThePositionsShortOfTheNeededDifferences) {
  if (CurrentSimdLevel() != SimdLevel::kAvx2) GTEST_SKIP() << "the lookups take AVX2";
  std::mt19937 rng(7);
  for (const int pixels : {1, 17, 300, 700}) {
    std::vector<std::uint8_t> index(64 + pixels * 2);
    for (auto& i : index) i = std::uint8_t(rng() % 4);
    std::vector<std::ptrdiff_t> offset(static_cast<std::size_t>(pixels));
    std::vector<std::uint8_t> tables(std::size_t(pixels) * 16, 0);
    for (int i = 0; i < pixels; ++i) {
      offset[std::size_t(i)] = std::ptrdiff_t(rng() % (std::size_t(pixels) * 2));
      for (int k = 1; k < 4; ++k) tables[std::size_t(i) * 16 + std::size_t(k)] = rng() % 2 ? 0xff : 0;
    }
    std::vector<int> proven(32, 0);
    for (int lane = 0; lane < 32; ++lane)
      for (int i = 0; i < pixels; ++i)
        proven[std::size_t(lane)] += tables[std::size_t(i) * 16 + index[std::size_t(offset[std::size_t(i)] + lane)]] != 0;
    const auto sorted = [&] {
      auto copy = proven;
      std::sort(copy.begin(), copy.end());
      return copy;
    }();
    for (const int need : {1, sorted[0], sorted[16], sorted[31], sorted[31] + 1}) {
      std::uint32_t want = 0;
      for (int lane = 0; lane < 32; ++lane) want |= std::uint32_t(proven[std::size_t(lane)] < need) << lane;
      EXPECT_EQ(detail::PaletteSurvivors32(index.data(), offset.data(), tables.data(), offset.size(), need), want)
          << pixels << " pixels, need " << need;
    }
  }
}

}  // namespace
}  // namespace orvo::vision
