#include "vision/survivors32.h"

#include "vision/batch_counts.h"
#include "vision/delta_lanes.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace orvo::vision::detail {

#if defined(__x86_64__) || defined(__i386__)
namespace {

#define ORVO_AVX2_INLINE [[gnu::target("avx2"), gnu::always_inline]] inline

// A bit for every lane whose count has reached its target (unsigned).
ORVO_AVX2_INLINE std::uint32_t Reached(__m256i count, __m256i target) {
  return std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(count, target), count)));
}

// The counts of differences from a batch's sum after `done` tests (see CountBatch).
template <bool kCountsPasses>
ORVO_AVX2_INLINE __m256i Total(__m256i sum, std::size_t done) {
  return kCountsPasses ? _mm256_add_epi8(_mm256_set1_epi8(char(done)), sum) : sum;
}

// The byte counters of one batch of tests, first to end - 1 (at most 255): `test(i)` gives all
// ones in the lanes where test i proves a difference, or with `kCountsPasses` in the lanes where
// it proves none (the counters then hold minus those, which saves an inversion per test). With
// `last` (the targets are all that is needed) gives false as soon as every lane has reached its
// target; else true, and the counts in `counted`.
template <bool kCountsPasses, class Test>
ORVO_AVX2_INLINE bool CountBatch(std::size_t first, std::size_t end, __m256i target, bool last,
                                 const Test& test, __m256i& counted) {
  __m256i sum = _mm256_setzero_si256();
  // No lane reaches its target within 16 tests of a batch as a rule; after them, look every 8.
  for (std::size_t i = first, next_check = first + 16; i < end; ++i) {
    sum = kCountsPasses ? _mm256_add_epi8(sum, test(i)) : _mm256_sub_epi8(sum, test(i));
    if (i + 1 == next_check) {
      if (last && Reached(Total<kCountsPasses>(sum, i + 1 - first), target) == 0xffffffffu) return false;
      next_check += 8;
    }
  }
  counted = Total<kCountsPasses>(sum, end - first);
  return true;
}

// The lanes left with fewer than `need` tests of n proving a difference, in batches (see
// batch_counts.h). Where the tests and the need fit the byte counters, as they mostly do, the one
// batch gives the lanes left.
template <bool kCountsPasses, class Test>
ORVO_AVX2_INLINE std::uint32_t Survivors(std::size_t n, int need, const Test& test) {
  __m256i target = _mm256_set1_epi8(char(need < 255 ? need : 255));
  bool last_batch = need <= 255;  // every target is all a lane still needs
  int remaining[32];
  for (std::size_t i = 0;;) {
    const std::size_t end = n - i > 255 ? i + 255 : n;
    __m256i counted;
    if (!CountBatch<kCountsPasses>(i, end, target, last_batch, test, counted)) return 0;
    if (end == n && last_batch) return ~Reached(counted, target);
    // Unaligned: a 32-bit Windows stack promises less than 32 bytes of alignment.
    std::uint8_t counts[32], target_bytes[32];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(counts), counted);
    const BatchOutcome outcome = TakeOutBatch(32, i == 0, need, counts, remaining, target_bytes);
    if (!outcome.any_left) return 0;
    if (end == n) return LanesLeft(32, remaining);
    target = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target_bytes));
    last_batch = outcome.all_targets;
    i = end;
  }
}

ORVO_AVX2_INLINE __m256i Load(const std::uint8_t* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// Per lane how far one channel of the 32 pixels from `at` lies beyond the bounds in the record's
// bytes `lowest` and `width`, zero just where it matches: its value less the lowest (wrapping
// below it) is at most the width.
ORVO_AVX2_INLINE __m256i Beyond(const std::uint8_t* at, __m256i record, char lowest, char width) {
  const __m256i above_lowest = _mm256_sub_epi8(Load(at), _mm256_shuffle_epi8(record, _mm256_set1_epi8(lowest)));
  return _mm256_subs_epu8(above_lowest, _mm256_shuffle_epi8(record, _mm256_set1_epi8(width)));
}

// The tests of the three counts, each as a function object of the test's number.
struct PaletteTest {
  const std::uint8_t* base;
  const std::ptrdiff_t* offset;
  const std::uint8_t* tables;
  ORVO_AVX2_INLINE __m256i operator()(std::size_t i) const {
    const __m256i table = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tables + 16 * i)));
    return _mm256_shuffle_epi8(table, Load(base + offset[i]));
  }
};

struct StripTest {  // counts the tests that prove nothing
  const std::uint8_t* base;
  const std::ptrdiff_t* offset;
  const std::uint8_t* bounds;
  ORVO_AVX2_INLINE __m256i operator()(std::size_t i) const {
    const __m256i above = _mm256_subs_epu8(Load(base + offset[i]), _mm256_set1_epi8(char(bounds[i])));
    return _mm256_cmpeq_epi8(above, _mm256_setzero_si256());
  }
};

struct PixelTest {  // counts the pixels that match
  const std::uint8_t* base;
  std::ptrdiff_t plane;
  const std::ptrdiff_t* offset;
  const std::uint8_t* records;
  const std::uint32_t* number;
  ORVO_AVX2_INLINE __m256i operator()(std::size_t i) const {
    const std::uint8_t* at = base + offset[i];
    const __m256i record =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(records + DeltaLanes::RecordAt(number[i]))));
    // The record's bytes: the lowest matching blue, green and red, then how far above it the
    // highest lies.
    const __m256i beyond = _mm256_or_si256(_mm256_or_si256(Beyond(at, record, 0, 3), Beyond(at + plane, record, 1, 4)),
                                           Beyond(at + 2 * plane, record, 2, 5));
    return _mm256_cmpeq_epi8(beyond, _mm256_setzero_si256());
  }
};

#undef ORVO_AVX2_INLINE

}  // namespace

[[gnu::target("avx2")]] std::uint32_t PaletteSurvivors32(const std::uint8_t* base, const std::ptrdiff_t* offset,
                                                         const std::uint8_t* tables, std::size_t n, int need) {
  return Survivors<false>(n, need, PaletteTest{base, offset, tables});
}

[[gnu::target("avx2")]] std::uint32_t StripProofSurvivors32(const std::uint8_t* base, const std::ptrdiff_t* offset,
                                                            const std::uint8_t* bounds, std::size_t n, int need) {
  return Survivors<true>(n, need, StripTest{base, offset, bounds});
}

[[gnu::target("avx2")]] std::uint32_t FullComparisonSurvivors32(const std::uint8_t* base, std::ptrdiff_t plane,
                                                                const std::ptrdiff_t* offset,
                                                                const std::uint8_t* records,
                                                                const std::uint32_t* number, std::size_t n,
                                                                int need) {
  return Survivors<true>(n, need, PixelTest{base, plane, offset, records, number});
}
#else
// Never called: the scan uses these with AVX2 only.
std::uint32_t PaletteSurvivors32(const std::uint8_t*, const std::ptrdiff_t*, const std::uint8_t*, std::size_t, int) {
  return 0xffffffffu;
}
std::uint32_t StripProofSurvivors32(const std::uint8_t*, const std::ptrdiff_t*, const std::uint8_t*, std::size_t, int) {
  return 0xffffffffu;
}
std::uint32_t FullComparisonSurvivors32(const std::uint8_t*, std::ptrdiff_t, const std::ptrdiff_t*, const std::uint8_t*,
                                        const std::uint32_t*, std::size_t, int) {
  return 0xffffffffu;
}
#endif

}  // namespace orvo::vision::detail
