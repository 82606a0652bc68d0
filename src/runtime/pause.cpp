#include "runtime/pause.h"

#include <random>

#include "base/clock.h"
#include "runtime/wait.h"

namespace orvo::runtime {

namespace {
struct Generator {
  std::mt19937_64 engine{std::random_device{}()};
  std::uint64_t last_seed = 0;
  std::uint64_t reseeds = 0;
};

Generator& ThisThreadGenerator() {
  thread_local Generator generator;
  return generator;
}
}  // namespace

void Reseed() {
  Generator& g = ThisThreadGenerator();
  // The tick count alone repeats within one millisecond (and always on a manual clock).
  std::uint64_t seed = (std::uint64_t{TickCount()} << 20) ^ ++g.reseeds;
  if (seed == g.last_seed) seed ^= std::uint64_t{1} << 63;
  g.last_seed = seed;
  g.engine.seed(seed);
}

std::uint64_t LastSeed() { return ThisThreadGenerator().last_seed; }

int Random(int a, int b) {
  if (b < a) std::swap(a, b);
  return std::uniform_int_distribution<int>(a, b)(ThisThreadGenerator().engine);
}

void Pause(int a, int b) { WaitMs(Random(a, b)); }

}  // namespace orvo::runtime
