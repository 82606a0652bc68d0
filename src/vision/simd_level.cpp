#include "vision/simd_level.h"

#include <algorithm>
#include <atomic>

namespace orvo::vision {
namespace {

SimdLevel ProcessorLevel() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return SimdLevel::kAvx2;
  if (__builtin_cpu_supports("sse2")) return SimdLevel::kSse2;
#endif
  return SimdLevel::kPortable;
}

std::atomic<int> limit{int(SimdLevel::kAvx2)};

}  // namespace

SimdLevel CurrentSimdLevel() {
  static const SimdLevel processor = ProcessorLevel();
  return SimdLevel(std::min(int(processor), limit.load(std::memory_order_relaxed)));
}

void LimitSimdLevel(SimdLevel highest) { limit.store(int(highest), std::memory_order_relaxed); }

}  // namespace orvo::vision
