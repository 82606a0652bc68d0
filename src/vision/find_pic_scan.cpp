#include "vision/find_pic_scan.h"

#include <cstring>
#include <vector>

#include "vision/template_analysis.h"

// The lane helpers are always inlined into the functions compiled for each instruction set, so
// the warning about passing wide vectors between differently compiled functions does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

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
};

Tests LayOut(const Template& t, const Image& image, ColorDelta delta, int budget) {
  Tests tests;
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
typedef std::uint32_t U32x4 __attribute__((vector_size(16)));
typedef std::uint8_t U8x16 __attribute__((vector_size(16)));
typedef std::uint32_t U32x8 __attribute__((vector_size(32)));
typedef std::uint8_t U8x32 __attribute__((vector_size(32)));
template <int W>
struct VectorTypes;
template <>
struct VectorTypes<4> {
  using U32 = U32x4;
  using U8 = U8x16;
};
template <>
struct VectorTypes<8> {
  using U32 = U32x8;
  using U8 = U8x32;
};

template <int W>
struct Lanes {
  using U32 = typename VectorTypes<W>::U32;
  using U8 = typename VectorTypes<W>::U8;

  [[gnu::always_inline]] static inline U32 Load(const std::uint32_t* p) {
    U32 v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  [[gnu::always_inline]] static inline U32 Splat(std::uint32_t x) {
    U32 v;
    for (int i = 0; i < W; ++i) v[i] = x;
    return v;
  }
  [[gnu::always_inline]] static inline bool Any(U32 v) {
    std::uint32_t any = 0;
    for (int i = 0; i < W; ++i) any |= v[i];
    return any != 0;
  }
  // All ones in the lanes whose pixel differs from the colour by more than the deltas.
  [[gnu::always_inline]] static inline U32 Differs(U32 pixels, U32 color, U32 delta, bool exact) {
    if (exact) return (U32)(((pixels ^ color) & 0x00ffffffu) != 0);
    const U8 a = (U8)pixels, b = (U8)color;
    const U8 a_greater = (U8)(a > b);
    const U8 high = (a & a_greater) | (b & ~a_greater);
    const U8 low = (b & a_greater) | (a & ~a_greater);
    const U8 within = (U8)((U8)(high - low) <= (U8)delta);
    return (U32)((U32)within != 0xffffffffu);
  }
};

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

// One row of positions, x from `x1` to `x2`: whole chunks of W from x1, the rest one by one.
// Returns the first matching x in the row's direction, or -1.
template <int W>
[[gnu::always_inline]] inline int ScanRow(const std::uint32_t* row, int x1, int x2,
                                          const Tests& tests, ColorDelta delta,
                                          bool right_to_left) {
  const int full = (x2 - x1 + 1) / W;
  const int rest = x1 + full * W;
  if (!right_to_left) {
    for (int c = 0; c < full; ++c)
      if (const int x = ScanChunk<W>(row, x1 + c * W, tests, false); x >= 0) return x;
    for (int x = rest; x <= x2; ++x)
      if (CountMismatches(row + x, tests, delta) <= tests.budget) return x;
  } else {
    for (int x = x2; x >= rest; --x)
      if (CountMismatches(row + x, tests, delta) <= tests.budget) return x;
    for (int c = full - 1; c >= 0; --c)
      if (const int x = ScanChunk<W>(row, x1 + c * W, tests, true); x >= 0) return x;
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
    const int x = ScanRow<W>(image.row(y), range.x1, range.x2, tests, delta, right_to_left);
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

ScanFunction ChooseScan() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return ScanAvx2;
  if (__builtin_cpu_supports("sse2")) return ScanSse2;
#endif
  return ScanPortable;
}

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
                                     int direction) {
  if (budget < 0 || range.empty()) return std::nullopt;
  static const ScanFunction scan = ChooseScan();
  return scan(image, range, LayOut(t, image, delta, budget), delta, direction);
}

}  // namespace orvo::vision::detail
