#include "vision/full_comparison.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace orvo::vision::detail {

#if defined(__x86_64__) || defined(__i386__)
namespace {

// Per lane how far one channel of the 32 pixels from `at` lies beyond the bounds in the record's
// bytes `lowest` and `width`, zero just where it matches: its value less the lowest (wrapping
// below it) is at most the width.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Beyond(const std::uint8_t* at, __m256i record,
                                                                  char lowest, char width) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i above_lowest = _mm256_sub_epi8(v, _mm256_shuffle_epi8(record, _mm256_set1_epi8(lowest)));
  return _mm256_subs_epu8(above_lowest, _mm256_shuffle_epi8(record, _mm256_set1_epi8(width)));
}

// Every lane whose count of differing pixels is at its target (unsigned): a bit each.
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint32_t Reached(__m256i differing, __m256i target) {
  return std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(differing, target), differing)));
}

// Compares pixels `first` to `end` (at most 255 of them) and counts per lane the pixels that
// differ into `differing`. With `last`, the targets are the whole of what is needed, and the
// comparison stops, giving false, once every lane has reached its target.
[[gnu::target("avx2"), gnu::always_inline]] inline bool CountBatch(const std::uint8_t* base, std::ptrdiff_t plane,
                                                                   const std::ptrdiff_t* offset,
                                                                   const std::uint8_t* records,
                                                                   const std::size_t* record_at, std::size_t first,
                                                                   std::size_t end, __m256i target, bool last,
                                                                   __m256i& differing) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i matching = zero;  // minus the pixels that match, per lane
  for (std::size_t i = first, next_check = first + 16; i < end; ++i) {
    const std::uint8_t* at = base + offset[i];
    const __m256i record =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(records + record_at[i])));
    // The record's bytes: the lowest matching blue, green and red, then how far above it the
    // highest lies.
    const __m256i any_beyond = _mm256_or_si256(
        _mm256_or_si256(Beyond(at, record, 0, 3), Beyond(at + plane, record, 1, 4)), Beyond(at + 2 * plane, record, 2, 5));
    matching = _mm256_add_epi8(matching, _mm256_cmpeq_epi8(any_beyond, zero));
    if (i + 1 == next_check) {
      if (last && Reached(_mm256_add_epi8(_mm256_set1_epi8(char(i + 1 - first)), matching), target) == 0xffffffffu)
        return false;
      next_check += 8;
    }
  }
  differing = _mm256_add_epi8(_mm256_set1_epi8(char(end - first)), matching);
  return true;
}

}  // namespace

[[gnu::target("avx2")]] std::uint32_t FullComparisonSurvivors32(const std::uint8_t* base, std::ptrdiff_t plane,
                                                                const std::ptrdiff_t* offset,
                                                                const std::uint8_t* records,
                                                                const std::size_t* record_at, std::size_t n,
                                                                int need) {
  __m256i differing;
  // Most templates need fewer than 255 differing pixels and have fewer than 255 pixels to the
  // first check that rejects all: one batch whose target is the same in every lane.
  if (need <= 255 && n <= 255) {
    const __m256i target = _mm256_set1_epi8(char(need));
    if (!CountBatch(base, plane, offset, records, record_at, 0, n, target, true, differing)) return 0;
    return ~Reached(differing, target);
  }
  // Else byte counters in batches of at most 255 pixels.
  int remaining[32];
  for (int& r : remaining) r = need;
  for (std::size_t i = 0; i < n;) {
    const std::size_t end = n - i > 255 ? i + 255 : n;
    alignas(32) std::uint8_t target_bytes[32];
    bool last_batch = true;
    for (int l = 0; l < 32; ++l) {
      const int r = remaining[l] < 0 ? 0 : remaining[l];
      target_bytes[l] = std::uint8_t(r > 255 ? 255 : r);
      last_batch = last_batch && r <= 255;
    }
    const __m256i target = _mm256_load_si256(reinterpret_cast<const __m256i*>(target_bytes));
    if (!CountBatch(base, plane, offset, records, record_at, i, end, target, last_batch, differing)) return 0;
    i = end;
    alignas(32) std::uint8_t counted[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(counted), differing);
    bool any_left = false;
    for (int l = 0; l < 32; ++l) {
      remaining[l] -= counted[l];
      any_left = any_left || remaining[l] > 0;
    }
    if (!any_left) return 0;
  }
  std::uint32_t bits = 0;
  for (int l = 0; l < 32; ++l) bits |= std::uint32_t(remaining[l] > 0) << l;
  return bits;
}
#else
std::uint32_t FullComparisonSurvivors32(const std::uint8_t*, std::ptrdiff_t, const std::ptrdiff_t*,
                                        const std::uint8_t*, const std::size_t*, std::size_t, int) {
  return 0xffffffffu;  // never called: the scan uses it with AVX2 only
}
#endif

}  // namespace orvo::vision::detail
