#pragma once
// Randomised pauses. Each thread has its own generator; Reseed seeds it from the tick count,
// mixed with a per-thread counter so that two reseeds in a row give different seeds.

#include <cstdint>

namespace orvo::runtime {

void Reseed();
// The seed the last Reseed of the calling thread used (for tests).
std::uint64_t LastSeed();
// A uniform whole number from a to b, both included.
int Random(int a, int b);

// WaitMs of a fresh random number of milliseconds from a to b.
void Pause(int a, int b);
inline void RandomPause() { Pause(100, 300); }
inline void ShortPause() { Pause(100, 200); }
inline void LongPause() { Pause(100, 500); }

}  // namespace orvo::runtime
