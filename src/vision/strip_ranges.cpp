#include "vision/strip_ranges.h"

#include <algorithm>
#include <cstring>

#include "vision/lanes.h"
#include "vision/simd_level.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVO_X86 1
#endif

namespace orvo::vision::detail {
namespace {

// One row of pixels into the single rows' planes: blue, green and red.
void SplitRowPortable(const std::uint32_t* row, int from, int width, std::uint8_t* b,
                      std::uint8_t* g, std::uint8_t* r) {
  for (int x = from; x < width; ++x) {
    const std::uint32_t p = row[x];
    b[x] = std::uint8_t(p);
    g[x] = std::uint8_t(p >> 8);
    r[x] = std::uint8_t(p >> 16);
  }
}

#ifdef ORVO_X86
// 32 pixels at a time (four loads of eight): each load's bytes grouped by channel within its
// 128-bit halves, its channels' runs of four put together (blue of all eight, green, red, alpha:
// a quarter each), then the quarters of the four loads joined per channel.
[[gnu::target("avx2")]] void SplitRowAvx2(const std::uint32_t* row, int width, std::uint8_t* b,
                                          std::uint8_t* g, std::uint8_t* r) {
  const __m256i by_channel = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,
                                              0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  const __m256i halves_together = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int x = 0;
  for (; x + 32 <= width; x += 32) {
    __m256i q[4];  // per load: blue, green, red, alpha of its eight pixels, 8 bytes each
    for (int k = 0; k < 4; ++k) {
      const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x + 8 * k));
      q[k] = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(p, by_channel), halves_together);
    }
    const __m256i blue_red_01 = _mm256_unpacklo_epi64(q[0], q[1]);
    const __m256i blue_red_23 = _mm256_unpacklo_epi64(q[2], q[3]);
    const __m256i green_alpha_01 = _mm256_unpackhi_epi64(q[0], q[1]);
    const __m256i green_alpha_23 = _mm256_unpackhi_epi64(q[2], q[3]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(b + x), _mm256_permute2x128_si256(blue_red_01, blue_red_23, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(g + x), _mm256_permute2x128_si256(green_alpha_01, green_alpha_23, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + x), _mm256_permute2x128_si256(blue_red_01, blue_red_23, 0x31));
  }
  SplitRowPortable(row, x, width, b, g, r);
}
#endif

// The strips' planes of one channel from its single rows: per row the minimum, and 255 minus the
// maximum, over the row and the kStripHeight - 1 rows below (those that exist), sizeof(U8)
// columns at a time (a row's padding takes what passes its end). A block of kStripHeight rows at a
// time, as van Herk and Gil and Werman slide a window: each strip from the block's rows is the
// range of the block's rows from its own down (kept from the bottom up) joined with that of the
// next block's rows down to its own last row (kept from the top down), so that a row costs about
// three comparisons a side instead of one per row of its strip. Rows past the bottom take values
// that change no range.
template <int W, bool kPastTheBottom>
[[gnu::always_inline]] inline void StripsOfBlock(const std::uint8_t* single, std::uint8_t* low,
                                                 std::uint8_t* high_complement, int width,
                                                 int height, std::ptrdiff_t stride, int top) {
  using U8 = typename Lanes<W>::U8;
  constexpr int N = int(sizeof(U8));
  constexpr int H = kStripHeight;
  for (std::ptrdiff_t x = 0; x < width; x += N) {
    // The row's values at x as (low, high): past the bottom the values that change no range.
    const auto row = [&](int y, U8& lo, U8& hi) __attribute__((always_inline)) {
      if (kPastTheBottom && y >= height) {
        const U8 none = {};
        hi = none;
        lo = ~none;
        return;
      }
      std::memcpy(&lo, single + y * stride + x, N);
      hi = lo;
    };
    U8 suffix_lo[H], suffix_hi[H];
    row(top + H - 1, suffix_lo[H - 1], suffix_hi[H - 1]);
#pragma GCC unroll 8
    for (int j = H - 2; j >= 0; --j) {
      U8 lo, hi;
      row(top + j, lo, hi);
      suffix_lo[j] = lo < suffix_lo[j + 1] ? lo : suffix_lo[j + 1];
      suffix_hi[j] = hi > suffix_hi[j + 1] ? hi : suffix_hi[j + 1];
    }
    U8 prefix_lo, prefix_hi;
    row(top + H, prefix_lo, prefix_hi);
#pragma GCC unroll 8
    for (int j = 0; j < H; ++j) {
      if (kPastTheBottom && top + j >= height) break;
      U8 lo = suffix_lo[j], hi = suffix_hi[j];
      if (j > 0) {
        lo = prefix_lo < lo ? prefix_lo : lo;
        hi = prefix_hi > hi ? prefix_hi : hi;
        if (j + 1 < H) {
          U8 next_lo, next_hi;
          row(top + H + j, next_lo, next_hi);
          prefix_lo = next_lo < prefix_lo ? next_lo : prefix_lo;
          prefix_hi = next_hi > prefix_hi ? next_hi : prefix_hi;
        }
      }
      hi = ~hi;
      std::memcpy(low + (top + j) * stride + x, &lo, N);
      std::memcpy(high_complement + (top + j) * stride + x, &hi, N);
    }
  }
}

template <int W>
[[gnu::always_inline]] inline void StripsOfChannel(const std::uint8_t* single, std::uint8_t* low,
                                                   std::uint8_t* high_complement, int width,
                                                   int height, std::ptrdiff_t stride) {
  constexpr int H = kStripHeight;
  int top = 0;
  // Blocks whose strips and the next block's rows they reach all exist.
  for (; top + 2 * H - 1 <= height; top += H)
    StripsOfBlock<W, false>(single, low, high_complement, width, height, stride, top);
  for (; top < height; top += H)
    StripsOfBlock<W, true>(single, low, high_complement, width, height, stride, top);
}

template <int W>
[[gnu::always_inline]] inline void Strips(StripRanges& r) {
  const std::uint8_t* single = r.single();
  std::uint8_t* planes = r.bytes.data();
  for (int c = 0; c < StripRanges::kSinglePlanes; ++c)
    StripsOfChannel<W>(single + c * r.plane_size, planes + 2 * c * r.plane_size,
                       planes + (2 * c + 1) * r.plane_size, r.width, r.height, r.stride);
}

void StripsPortable(StripRanges& r) { Strips<4>(r); }
#ifdef ORVO_X86
[[gnu::target("sse2")]] void StripsSse2(StripRanges& r) { Strips<4>(r); }
[[gnu::target("avx2")]] void StripsAvx2(StripRanges& r) { Strips<8>(r); }
#endif

// The share of sampled strips above each value, per plane: about 2 000 strips spread evenly,
// which tells the common proofs from the rare ones well enough to order them; counting more cost
// a small area's search more than its scan.
void Sample(StripRanges& r) {
  constexpr std::int64_t kSamples = 2048;
  const std::int64_t area = std::int64_t(r.width) * r.height;
  const int step = std::max(1, int(area / kSamples));
  const int step_y = std::max(1, std::min(r.height, step / 4)), step_x = std::max(1, step / step_y);
  for (int p = 0; p < StripRanges::kPlanes; ++p) {
    std::array<int, 256> count{};
    int samples = 0;
    const std::uint8_t* plane = r.bytes.data() + p * r.plane_size;
    for (int y = step_y / 2; y < r.height; y += step_y)
      for (int x = step_x / 2; x < r.width; x += step_x, ++samples) ++count[plane[y * r.stride + x]];
    // above[v] = share of strips whose byte is > v
    int at_most = 0;
    for (int v = 0; v < 256; ++v) {
      at_most += count[std::size_t(v)];
      r.above[std::size_t(p)][std::size_t(v)] =
          samples ? float(samples - at_most) / float(samples) : 0.0f;
    }
  }
}

}  // namespace

void ComputeStripRanges(const Image& image, const Rect& area, StripRanges& r) {
  r.x0 = area.x1;
  r.y0 = area.y1;
  r.width = area.width();
  r.height = area.height();
  r.stride = (r.width + 15) / 16 * 16 + StripRanges::kPadding;
  r.plane_size = r.stride * r.height;
  // Not cleared: every byte of a row is written below, and the lanes that read past a row's end
  // are masked by their readers.
  r.bytes.resize(std::size_t(r.plane_size) * (StripRanges::kPlanes + StripRanges::kSinglePlanes) +
                 StripRanges::kPadding);
  if (r.width <= 0 || r.height <= 0) return;
  const SimdLevel level = CurrentSimdLevel();
  std::uint8_t* single = r.bytes.data() + StripRanges::kPlanes * r.plane_size;
  for (int y = 0; y < r.height; ++y) {
    const std::uint32_t* row = image.row(area.y1 + y) + area.x1;
    std::uint8_t* b = single + y * r.stride;
#ifdef ORVO_X86
    if (level == SimdLevel::kAvx2) {
      SplitRowAvx2(row, r.width, b, b + r.plane_size, b + 2 * r.plane_size);
      continue;
    }
#endif
    SplitRowPortable(row, 0, r.width, b, b + r.plane_size, b + 2 * r.plane_size);
  }
#ifdef ORVO_X86
  if (level == SimdLevel::kAvx2) StripsAvx2(r);
  else if (level == SimdLevel::kSse2) StripsSse2(r);
  else StripsPortable(r);
#else
  StripsPortable(r);
#endif
  Sample(r);
}

}  // namespace orvo::vision::detail
