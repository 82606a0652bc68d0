#include "vision/find_pic_scan.h"

#include <cstring>
#include <vector>

#include "vision/lanes.h"
#include "vision/simd_level.h"
#include "vision/template_analysis.h"

namespace orvo::vision::detail {
namespace {

// The template's tests laid out for one image: the offset of each pixel from the top-left corner
// in the image's memory, and the colour it must have.
struct Tests {
  std::vector<std::ptrdiff_t> offset;
  std::vector<std::uint32_t> rgb;
  int budget = 0;
  std::uint32_t delta_word = 0;  // the deltas as a pixel, alpha 0xff so alpha always agrees
  bool exact = true;
  // The template's cells for the proof of whole differing cells, when ranges are at hand.
  const WindowRanges* ranges = nullptr;
  std::vector<std::ptrdiff_t> cell_offset;  // from the position's window in `ranges`
  std::vector<std::uint32_t> cell_low, cell_high, cell_counted;  // widened by the deltas
};

// A cell's channel ranges widened by the deltas, clamped to 0..255; alpha 0 below and 0xff
// above, so that alpha never proves anything.
void AddCell(Tests& tests, const Cell& cell, ColorDelta delta) {
  const int d[3] = {delta.b, delta.g, delta.r};
  std::uint32_t low = 0, high = 0xff000000u;
  for (int c = 0; c < 3; ++c) {
    const int lo = int(cell.low >> (8 * c) & 255) - d[c], hi = int(cell.high >> (8 * c) & 255) + d[c];
    low |= std::uint32_t(lo < 0 ? 0 : lo) << (8 * c);
    high |= std::uint32_t(hi > 255 ? 255 : hi) << (8 * c);
  }
  tests.cell_offset.push_back(std::ptrdiff_t(cell.dy) * tests.ranges->columns + cell.dx);
  tests.cell_low.push_back(low);
  tests.cell_high.push_back(high);
  tests.cell_counted.push_back(std::uint32_t(cell.counted));
}

Tests LayOut(const Template& t, const Image& image, ColorDelta delta, int budget,
             const WindowRanges* ranges) {
  Tests tests;
  if (ranges && ranges->columns > 0) {
    tests.ranges = ranges;
    for (const Cell& cell : t.analysis().cells) AddCell(tests, cell, delta);
    if (tests.cell_offset.empty()) tests.ranges = nullptr;
  }
  for (const PixelTest& p : t.analysis().order) {
    tests.offset.push_back(std::ptrdiff_t(p.dy) * image.stride + p.dx);
    tests.rgb.push_back(p.rgb);
  }
  tests.budget = budget;
  tests.exact = delta.zero();
  tests.delta_word = 0xff000000u | std::uint32_t(delta.r) << 16 | std::uint32_t(delta.g) << 8 |
                     delta.b;
  return tests;
}

// Mismatches at one position, stopping as soon as the budget is exceeded.
inline int CountMismatches(const std::uint32_t* corner, const Tests& tests, ColorDelta delta) {
  int mismatches = 0;
  const std::size_t n = tests.offset.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t pixel = corner[tests.offset[i]];
    const bool same = tests.exact ? Rgb(pixel ^ tests.rgb[i]) == 0
                                  : WithinDelta(pixel, tests.rgb[i], delta);
    if (!same && ++mismatches > tests.budget) break;
  }
  return mismatches;
}

// W neighbouring positions at once. The compiler's vector types keep this one portable source;
// the wrappers below compile it for the instruction sets worth having.
// W neighbouring positions from `x`; the first matching one in the row's direction, or -1.
template <int W>
[[gnu::always_inline]] inline int ScanChunk(const std::uint32_t* row, int x, const Tests& tests,
                                            bool right_to_left) {
  using L = Lanes<W>;
  using U32 = typename L::U32;
  const std::size_t n = tests.offset.size();
  const U32 budget = L::Splat(std::uint32_t(tests.budget));
  const U32 delta_word = L::Splat(tests.delta_word);
  U32 mismatches = L::Splat(0);
  const std::uint32_t* corner = row + x;
  // No lane can be over the budget before budget + 1 tests; after that, look every 4.
  std::size_t next_check = std::size_t(tests.budget) + 1;
  for (std::size_t i = 0; i < n; ++i) {
    const U32 pixels = L::Load(corner + tests.offset[i]);
    mismatches -= L::Differs(pixels, L::Splat(tests.rgb[i]), delta_word, tests.exact);
    if (i + 1 == next_check) {
      if (!L::Any((U32)(mismatches <= budget))) return -1;
      next_check += 4;
    }
  }
  const U32 alive = (U32)(mismatches <= budget);
  if (right_to_left) {
    for (int lane = W - 1; lane >= 0; --lane)
      if (alive[lane]) return x + lane;
  } else {
    for (int lane = 0; lane < W; ++lane)
      if (alive[lane]) return x + lane;
  }
  return -1;
}

// Whether every one of W positions from (x, y) is proven to have more differing pixels than the
// budget by its differing cells alone.
template <int W>
[[gnu::always_inline]] inline bool CellsRejectAll(int x, int y, const Tests& tests) {
  using L = Lanes<W>;
  using U32 = typename L::U32;
  const WindowRanges& r = *tests.ranges;
  const std::ptrdiff_t window = r.index(x, y);
  const std::uint32_t* low = r.low.data() + window;
  const std::uint32_t* high = r.high.data() + window;
  const U32 budget = L::Splat(std::uint32_t(tests.budget));
  U32 proven = L::Splat(0);
  const std::size_t n = tests.cell_offset.size();
  for (std::size_t c = 0; c < n; ++c) {
    const std::ptrdiff_t at = tests.cell_offset[c];
    const U32 differs = L::SomeChannelAbove(L::Load(low + at), L::Splat(tests.cell_high[c])) |
                        L::SomeChannelAbove(L::Splat(tests.cell_low[c]), L::Load(high + at));
    proven += differs & L::Splat(tests.cell_counted[c]);
    if ((c & 1) || c + 1 == n) {
      if (!L::Any((U32)(proven <= budget))) return true;
    }
  }
  return false;
}

// W positions from (x, y): the cells first, the pixels only where the cells leave doubt.
template <int W>
[[gnu::always_inline]] inline int Chunk(const std::uint32_t* row, int x, int y, const Tests& tests,
                                        bool right_to_left) {
  if (tests.ranges && CellsRejectAll<W>(x, y, tests)) return -1;
  return ScanChunk<W>(row, x, tests, right_to_left);
}

// One row of positions, x from `x1` to `x2`: whole chunks of W from x1, the rest one by one.
// Returns the first matching x in the row's direction, or -1.
template <int W>
[[gnu::always_inline]] inline int ScanRow(const std::uint32_t* row, int y, int x1, int x2,
                                          const Tests& tests, ColorDelta delta,
                                          bool right_to_left) {
  const int full = (x2 - x1 + 1) / W;
  const int rest = x1 + full * W;
  if (!right_to_left) {
    for (int c = 0; c < full; ++c)
      if (const int x = Chunk<W>(row, x1 + c * W, y, tests, right_to_left); x >= 0) return x;
    for (int x = rest; x <= x2; ++x)
      if (CountMismatches(row + x, tests, delta) <= tests.budget) return x;
  } else {
    for (int x = x2; x >= rest; --x)
      if (CountMismatches(row + x, tests, delta) <= tests.budget) return x;
    for (int c = full - 1; c >= 0; --c)
      if (const int x = Chunk<W>(row, x1 + c * W, y, tests, right_to_left); x >= 0) return x;
  }
  return -1;
}

template <int W>
[[gnu::always_inline]] inline std::optional<Position> ScanRows(const Image& image,
                                                                const PositionRange& range,
                                                                const Tests& tests,
                                                                ColorDelta delta, int direction) {
  const bool bottom_up = direction == 1 || direction == 3;
  const bool right_to_left = direction == 2 || direction == 3;
  for (int i = 0; i <= range.y2 - range.y1; ++i) {
    const int y = bottom_up ? range.y2 - i : range.y1 + i;
    const int x = ScanRow<W>(image.row(y), y, range.x1, range.x2, tests, delta, right_to_left);
    if (x >= 0) return Position{x, y};
  }
  return std::nullopt;
}

using ScanFunction = std::optional<Position> (*)(const Image&, const PositionRange&, const Tests&,
                                                 ColorDelta, int);

std::optional<Position> ScanPortable(const Image& image, const PositionRange& range,
                                     const Tests& tests, ColorDelta delta, int direction) {
  return ScanRows<4>(image, range, tests, delta, direction);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("sse2")]] std::optional<Position> ScanSse2(const Image& image,
                                                         const PositionRange& range,
                                                         const Tests& tests, ColorDelta delta,
                                                         int direction) {
  return ScanRows<4>(image, range, tests, delta, direction);
}

[[gnu::target("avx2")]] std::optional<Position> ScanAvx2(const Image& image,
                                                         const PositionRange& range,
                                                         const Tests& tests, ColorDelta delta,
                                                         int direction) {
  return ScanRows<8>(image, range, tests, delta, direction);
}
#endif


}  // namespace

bool Accepts(const Image& image, Position p, const Template& t, ColorDelta delta, int budget) {
  if (budget < 0) return false;
  const std::uint32_t* corner = image.row(p.y) + p.x;
  const auto& order = t.analysis().order;
  int mismatches = 0;
  for (const PixelTest& test : order) {
    const std::uint32_t pixel = corner[std::ptrdiff_t(test.dy) * image.stride + test.dx];
    if (!WithinDelta(pixel, test.rgb, delta) && ++mismatches > budget) return false;
  }
  return true;
}

std::optional<Position> ScanTemplate(const Image& image, const PositionRange& range,
                                     const Template& t, ColorDelta delta, int budget,
                                     int direction, const WindowRanges* ranges) {
  if (budget < 0 || range.empty()) return std::nullopt;
  ScanFunction scan = ScanPortable;
#if defined(__x86_64__) || defined(__i386__)
  switch (CurrentSimdLevel()) {
    case SimdLevel::kAvx2: scan = ScanAvx2; break;
    case SimdLevel::kSse2: scan = ScanSse2; break;
    default: break;
  }
#endif
  return scan(image, range, LayOut(t, image, delta, budget, ranges), delta, direction);
}

}  // namespace orvo::vision::detail
