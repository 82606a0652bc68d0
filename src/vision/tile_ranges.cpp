#include "vision/tile_ranges.h"

#include <algorithm>

#include "vision/lanes.h"
#include "vision/simd_level.h"

namespace orvo::vision::detail {
namespace {

inline std::uint32_t ByteMin(std::uint32_t a, std::uint32_t b) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= std::min(a >> shift & 255, b >> shift & 255) << shift;
  return out;
}
inline std::uint32_t ByteMax(std::uint32_t a, std::uint32_t b) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= std::max(a >> shift & 255, b >> shift & 255) << shift;
  return out;
}

// The ranges of one row of tiles: W pixels at a time down the tile's rows, then across the lanes.
template <int W>
[[gnu::always_inline]] inline void TileRow(const Image& image, const Rect& area, int j,
                                           std::uint32_t* low, std::uint32_t* high, int columns) {
  using L = Lanes<W>;
  const int top = area.y1 + j * kTileSide, bottom = std::min(area.y2, top + kTileSide - 1);
  for (int i = 0; i < columns; ++i) {
    const int left = area.x1 + i * kTileSide, right = std::min(area.x2, left + kTileSide - 1);
    std::uint32_t lo = 0xffffffffu, hi = 0;
    if (right - left + 1 == kTileSide && kTileSide % W == 0) {
      typename L::U32 vlo = L::Load(image.row(top) + left), vhi = vlo;
      for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; x += W) {
          const auto v = L::Load(image.row(y) + x);
          vlo = L::Min(vlo, v);
          vhi = L::Max(vhi, v);
        }
      for (int lane = 0; lane < W; ++lane) {
        lo = ByteMin(lo, vlo[lane]);
        hi = ByteMax(hi, vhi[lane]);
      }
    } else {
      for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
          lo = ByteMin(lo, image.at(x, y));
          hi = ByteMax(hi, image.at(x, y));
        }
    }
    low[i] = lo;
    high[i] = hi;
  }
}

template <int W>
[[gnu::always_inline]] inline void Compute(const Image& image, const Rect& area, TileRanges& r) {
  // Per call, not per thread (see scratch_pool.h).
  const std::size_t tiles = std::size_t(r.columns) * r.rows;
  std::vector<std::uint32_t> tile_low(tiles), tile_high(tiles);
  for (int j = 0; j < r.rows; ++j)
    TileRow<W>(image, area, j, tile_low.data() + std::size_t(j) * r.columns,
               tile_high.data() + std::size_t(j) * r.columns, r.columns);
  for (int j = 0; j < r.rows; ++j) {
    const int below = j + 1 < r.rows ? 1 : 0;
    for (int i = 0; i < r.columns; ++i) {
      const int right = i + 1 < r.columns ? 1 : 0;
      const std::size_t a = std::size_t(j) * r.columns + i, b = a + right;
      const std::size_t c = a + std::size_t(below) * r.columns, d = c + right;
      r.low[a] = ByteMin(ByteMin(tile_low[a], tile_low[b]), ByteMin(tile_low[c], tile_low[d]));
      r.high[a] = ByteMax(ByteMax(tile_high[a], tile_high[b]), ByteMax(tile_high[c], tile_high[d]));
    }
  }
}

using ComputeFunction = void (*)(const Image&, const Rect&, TileRanges&);

void ComputePortable(const Image& image, const Rect& area, TileRanges& r) { Compute<4>(image, area, r); }
#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("sse2")]] void ComputeSse2(const Image& image, const Rect& area, TileRanges& r) {
  Compute<4>(image, area, r);
}
[[gnu::target("avx2")]] void ComputeAvx2(const Image& image, const Rect& area, TileRanges& r) {
  Compute<8>(image, area, r);
}
#endif

}  // namespace

void ComputeTileRanges(const Image& image, const Rect& area, TileRanges& r) {
  r.x0 = area.x1;
  r.y0 = area.y1;
  r.columns = (area.width() + kTileSide - 1) / kTileSide;
  r.rows = (area.height() + kTileSide - 1) / kTileSide;
  const std::size_t squares = std::size_t(r.columns) * r.rows;
  r.low.resize(squares + 8);
  r.high.resize(squares + 8);
  // Past the end: the widest range, which proves nothing.
  std::fill(r.low.begin() + std::ptrdiff_t(squares), r.low.end(), 0u);
  std::fill(r.high.begin() + std::ptrdiff_t(squares), r.high.end(), 0xffffffffu);
  if (squares == 0) return;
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
