// The AVX2 full comparison of 32 positions with each pixel's bounds as one record, against a
// plain count by the definition of a matching channel: templates of random colours, screens whose
// channels lie at and next to the edges of the matching ranges (and at 0 and 255, where they are
// cut off), deltas from none to the widest, more pixels than the byte counters' 255.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "vision/color.h"
#include "vision/delta_lanes.h"
#include "vision/full_comparison.h"
#include "vision/simd_level.h"
#include "vision/template.h"
#include "vision/template_analysis.h"

namespace orvo::vision {
namespace {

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

TEST(FullComparison, SurvivorsAreThePositionsWithFewerDifferingPixelsThanNeeded) {
  if (CurrentSimdLevel() != SimdLevel::kAvx2) GTEST_SKIP() << "the comparison takes AVX2";
  std::mt19937 rng(11);
  const ColorDelta deltas[] = {{0, 0, 0}, {0x50, 0x50, 0x50}, {1, 2, 3}, {255, 0, 10}};
  for (const ColorDelta delta : deltas) {
    for (const int pixels : {1, 17, 300, 700}) {
      const Template t = RandomTemplate(rng, pixels);
      const auto lanes = detail::MakeDeltaLanes(t, delta);
      const auto& order = t.analysis().order;
      // Planes of blue, green and red; each pixel of the template is compared at its own place.
      const std::ptrdiff_t plane = 32 + 2 * std::ptrdiff_t(pixels);
      std::vector<std::uint8_t> planes(3 * std::size_t(plane));
      std::vector<std::ptrdiff_t> offset(order.size());
      std::vector<std::size_t> record_at(order.size());
      for (std::size_t i = 0; i < order.size(); ++i) {
        offset[i] = std::ptrdiff_t(rng() % (2 * std::size_t(pixels)));
        record_at[i] = detail::DeltaLanes::RecordAt(i);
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
      auto sorted = differing;
      std::sort(sorted.begin(), sorted.end());
      for (const int need : {1, sorted[0], sorted[16], sorted[31], sorted[31] + 1}) {
        std::uint32_t want = 0;
        for (int lane = 0; lane < 32; ++lane) want |= std::uint32_t(differing[std::size_t(lane)] < need) << lane;
        EXPECT_EQ(detail::FullComparisonSurvivors32(planes.data(), plane, offset.data(), lanes->pixel_records.data(),
                                                    record_at.data(), offset.size(), need),
                  want)
            << pixels << " pixels, delta " << int(delta.r) << "," << int(delta.g) << "," << int(delta.b)
            << ", need " << need;
      }
    }
  }
}

}  // namespace
}  // namespace orvo::vision
