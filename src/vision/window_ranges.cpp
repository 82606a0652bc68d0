#include "vision/window_ranges.h"

#include "vision/lanes.h"
#include "vision/simd_level.h"

namespace orvo::vision::detail {
namespace {

// The minimum and maximum of `side` neighbours along a row, W windows at a time.
template <int W>
[[gnu::always_inline]] inline void RowRanges(const std::uint32_t* low_in, const std::uint32_t* high_in,
                                             std::ptrdiff_t step, int count, std::uint32_t* low,
                                             std::uint32_t* high) {
  using L = Lanes<W>;
  int i = 0;
  for (; i + W <= count; i += W) {
    auto lo = L::Load(low_in + i), hi = L::Load(high_in + i);
    for (int k = 1; k < kCellSide; ++k) {
      lo = L::Min(lo, L::Load(low_in + i + k * step));
      hi = L::Max(hi, L::Load(high_in + i + k * step));
    }
    L::Store(low + i, lo);
    L::Store(high + i, hi);
  }
  for (; i < count; ++i) {
    std::uint32_t lo = low_in[i], hi = high_in[i];
    for (int k = 1; k < kCellSide; ++k) {
      const std::uint32_t a = low_in[i + k * step], b = high_in[i + k * step];
      std::uint32_t l = 0, h = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t la = lo >> shift & 255, lb = a >> shift & 255;
        const std::uint32_t ha = hi >> shift & 255, hb = b >> shift & 255;
        l |= (la < lb ? la : lb) << shift;
        h |= (ha > hb ? ha : hb) << shift;
      }
      lo = l, hi = h;
    }
    low[i] = lo, high[i] = hi;
  }
}

// Across, then down: the first pass leaves the ranges of 4 pixels of a row, the second combines
// four of those rows.
template <int W>
[[gnu::always_inline]] inline void Compute(const Image& image, const Rect& area, WindowRanges& r) {
  std::vector<std::uint32_t>& across_low = r.across_low;
  std::vector<std::uint32_t>& across_high = r.across_high;
  across_low.resize(std::size_t(r.columns) * area.height());
  across_high.resize(across_low.size());
  for (int y = 0; y < area.height(); ++y) {
    const std::uint32_t* row = image.row(area.y1 + y) + area.x1;
    RowRanges<W>(row, row, 1, r.columns, across_low.data() + std::size_t(y) * r.columns,
                 across_high.data() + std::size_t(y) * r.columns);
  }
  for (int y = 0; y < r.rows; ++y) {
    const std::size_t at = std::size_t(y) * r.columns;
    RowRanges<W>(across_low.data() + at, across_high.data() + at, r.columns, r.columns,
                 r.low.data() + at, r.high.data() + at);
  }
}

using ComputeFunction = void (*)(const Image&, const Rect&, WindowRanges&);

void ComputePortable(const Image& image, const Rect& area, WindowRanges& r) {
  Compute<4>(image, area, r);
}
#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("sse2")]] void ComputeSse2(const Image& image, const Rect& area, WindowRanges& r) {
  Compute<4>(image, area, r);
}
[[gnu::target("avx2")]] void ComputeAvx2(const Image& image, const Rect& area, WindowRanges& r) {
  Compute<8>(image, area, r);
}
#endif


}  // namespace

void ComputeWindowRanges(const Image& image, const Rect& area, WindowRanges& r) {
  r.x0 = area.x1;
  r.y0 = area.y1;
  r.columns = r.rows = 0;
  if (area.width() < kCellSide || area.height() < kCellSide) return;
  r.columns = area.width() - kCellSide + 1;
  r.rows = area.height() - kCellSide + 1;
  r.low.resize(std::size_t(r.columns) * r.rows);
  r.high.resize(r.low.size());
  ComputeFunction compute = ComputePortable;
#if defined(__x86_64__) || defined(__i386__)
  switch (CurrentSimdLevel()) {
    case SimdLevel::kAvx2: compute = ComputeAvx2; break;
    case SimdLevel::kSse2: compute = ComputeSse2; break;
    default: break;
  }
#endif
  compute(image, area, r);
}

}  // namespace orvo::vision::detail
