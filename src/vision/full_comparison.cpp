#include "vision/full_comparison.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace orvo::vision::detail {

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2")]] std::uint32_t FullComparisonSurvivors32(const std::uint8_t* base, std::ptrdiff_t plane,
                                                                const std::ptrdiff_t* offset,
                                                                const std::uint8_t* records,
                                                                const std::size_t* record_at, std::size_t n,
                                                                int need) {
  // Which byte of the record each bound is: the lowest matching value of blue, green and red,
  // then how far above it the highest lies.
  const __m256i lowest[3] = {_mm256_set1_epi8(0), _mm256_set1_epi8(1), _mm256_set1_epi8(2)};
  const __m256i width[3] = {_mm256_set1_epi8(3), _mm256_set1_epi8(4), _mm256_set1_epi8(5)};
  const __m256i zero = _mm256_setzero_si256();
  int remaining[32];
  for (int& r : remaining) r = need;
  std::size_t i = 0;
  // Byte counters, in batches of at most 255 pixels.
  while (i < n) {
    const std::size_t first = i, end = n - i > 255 ? i + 255 : n;
    alignas(32) std::uint8_t target_bytes[32];
    bool last_batch = true;
    for (int l = 0; l < 32; ++l) {
      const int r = remaining[l] < 0 ? 0 : remaining[l];
      target_bytes[l] = std::uint8_t(r > 255 ? 255 : r);
      last_batch = last_batch && r <= 255;
    }
    const __m256i target = _mm256_load_si256(reinterpret_cast<const __m256i*>(target_bytes));
    __m256i matching = zero;  // minus the pixels of the batch that match, per lane
    for (std::size_t next_check = i + 16; i < end; ++i) {
      const std::uint8_t* at = base + offset[i];
      const __m256i record = _mm256_broadcastsi128_si256(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(records + record_at[i])));
      // A channel matches when its value less the lowest (wrapping below it) is at most the
      // width: what the width leaves of it, saturated, is zero.
      __m256i beyond = zero;
      for (int c = 0; c < 3; ++c) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + c * plane));
        const __m256i above_lowest = _mm256_sub_epi8(v, _mm256_shuffle_epi8(record, lowest[c]));
        beyond = _mm256_or_si256(beyond, _mm256_subs_epu8(above_lowest, _mm256_shuffle_epi8(record, width[c])));
      }
      matching = _mm256_add_epi8(matching, _mm256_cmpeq_epi8(beyond, zero));
      if (i + 1 == next_check) {
        // Every lane at its target (differing >= target, unsigned): none is left.
        const __m256i differing = _mm256_add_epi8(_mm256_set1_epi8(char(i + 1 - first)), matching);
        const __m256i reached = _mm256_cmpeq_epi8(_mm256_max_epu8(differing, target), differing);
        if (last_batch && _mm256_movemask_epi8(reached) == -1) return 0;
        next_check += 8;
      }
    }
    alignas(32) std::uint8_t differing[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(differing),
                       _mm256_add_epi8(_mm256_set1_epi8(char(i - first)), matching));
    bool any_left = false;
    for (int l = 0; l < 32; ++l) {
      remaining[l] -= differing[l];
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
