#pragma once
// The instruction sets the vision engine may use: the best the processor has, unless lowered
// (tests run every variant on one machine; a benchmark can compare them).

namespace orvo::vision {

enum class SimdLevel { kPortable = 0, kSse2 = 1, kAvx2 = 2 };

// The level in force: the processor's best, or the limit set below, whichever is lower.
SimdLevel CurrentSimdLevel();
// Lowers (or restores, with kAvx2) the level for every later search of the process.
void LimitSimdLevel(SimdLevel highest);

}  // namespace orvo::vision
