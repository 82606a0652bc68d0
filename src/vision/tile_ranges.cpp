#include "vision/tile_ranges.h"

#include <algorithm>
#include <cstring>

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

// The squares of 2 x 2 tiles from the tiles' own ranges.
void Squares(const std::vector<std::uint32_t>& tile_low, const std::vector<std::uint32_t>& tile_high,
             TileRanges& r) {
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

template <int W>
[[gnu::always_inline]] inline void Compute(const Image& image, const Rect& area, TileRanges& r) {
  // Per call, not per thread (see scratch_pool.h).
  const std::size_t tiles = std::size_t(r.columns) * r.rows;
  std::vector<std::uint32_t> tile_low(tiles), tile_high(tiles);
  for (int j = 0; j < r.rows; ++j)
    TileRow<W>(image, area, j, tile_low.data() + std::size_t(j) * r.columns,
               tile_high.data() + std::size_t(j) * r.columns, r.columns);
  Squares(tile_low, tile_high, r);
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

// out[i] = the least of the 8 bytes from in[8 i], for i below `count` (`in` must reach 8 count
// rounded up to 16): two tiles a vector, each halved three times within its 64 bits.
static_assert(kTileSide == 8, "a tile's top row is the 64 bits of eight strips");
void LeastOfEights(const std::uint8_t* in, int count, std::uint8_t* out) {
  typedef std::uint64_t U64x2 __attribute__((vector_size(16)));
  for (int i = 0; i < count; i += 2) {
    U8x16 a, b;
    std::memcpy(&a, in + 8 * i, 16);
    for (int shift = 32; shift >= 8; shift /= 2) {
      b = (U8x16)((U64x2)a >> shift);
      a = b < a ? b : a;
    }
    out[i] = a[0];
    if (i + 1 < count) out[i + 1] = a[8];
  }
}

// Sizes `r` for `area` and marks the entries past the last square.
bool Prepare(const Rect& area, TileRanges& r) {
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
  return squares > 0;
}

}  // namespace

void TileRangesFromStrips(const StripRanges& s, TileRanges& r) {
  if (!Prepare(Rect{s.x0, s.y0, s.x0 + s.width - 1, s.y0 + s.height - 1}, r)) return;
  // Plane by plane, as bytes: a tile's value is the least of the strips along its top row (each
  // strip reaches down over the tile's rows, cut short where the area ends), then a square's the
  // least of its four tiles. The planes hold minimums and complemented maximums alike, so the
  // least is what every plane wants.
  const int columns = r.columns, rows = r.rows;
  const std::size_t tiles = std::size_t(columns) * rows;
  // Per call, not per thread (see scratch_pool.h); a byte per tile and plane.
  std::vector<std::uint8_t> tile(tiles), square(tiles * StripRanges::kPlanes);
  for (int p = 0; p < StripRanges::kPlanes; ++p) {
    for (int j = 0; j < rows; ++j) {
      // The row's padding takes the reads past its end, and a tile cut short at the right is
      // worked out from the columns it has.
      const std::uint8_t* strip = s.bytes.data() + p * s.plane_size + std::ptrdiff_t(j) * kTileSide * s.stride;
      std::uint8_t* out = tile.data() + std::size_t(j) * columns;
      LeastOfEights(strip, columns, out);
      if (const int left = (columns - 1) * kTileSide; s.width - left < kTileSide)
        out[columns - 1] = *std::min_element(strip + left, strip + s.width);
    }
    std::uint8_t* sq = square.data() + std::size_t(p) * tiles;
    for (int j = 0; j < rows; ++j) {
      const std::uint8_t* top = tile.data() + std::size_t(j) * columns;
      const std::uint8_t* below = j + 1 < rows ? top + columns : top;
      std::uint8_t* out = sq + std::size_t(j) * columns;
      int i = 0;
      for (; i + 16 < columns; i += 16) {
        U8x16 a, b, c, d;
        std::memcpy(&a, top + i, 16);
        std::memcpy(&b, top + i + 1, 16);
        std::memcpy(&c, below + i, 16);
        std::memcpy(&d, below + i + 1, 16);
        a = b < a ? b : a;
        c = d < c ? d : c;
        a = c < a ? c : a;
        std::memcpy(out + i, &a, 16);
      }
      for (; i + 1 < columns; ++i)
        out[i] = std::min(std::min(top[i], top[i + 1]), std::min(below[i], below[i + 1]));
      out[columns - 1] = std::min(top[columns - 1], below[columns - 1]);
    }
  }
  for (std::size_t a = 0; a < tiles; ++a) {
    std::uint32_t low = 0, high = 0xff000000u;
    for (int c = 0; c < 3; ++c) {
      low |= std::uint32_t(square[std::size_t(2 * c) * tiles + a]) << (8 * c);
      high |= std::uint32_t(255 - square[std::size_t(2 * c + 1) * tiles + a]) << (8 * c);
    }
    r.low[a] = low;
    r.high[a] = high;
  }
}

void ComputeTileRanges(const Image& image, const Rect& area, TileRanges& r) {
  if (!Prepare(area, r)) return;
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
