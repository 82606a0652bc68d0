#pragma once
// Inside the picture search: the counts of differing pixels over many neighbouring positions at
// once keep a byte per position, so they run in batches of at most 255 tests. The first batch's
// target is the need in every lane; only when lanes outlive a batch are their counts taken out of
// what each still needs, one by one, and the next batch's targets made of that.

#include <cstdint>

namespace orvo::vision::detail {

struct BatchOutcome {
  bool any_left = false;    // some lane still needs more differences
  bool all_targets = true;  // every next target is all its lane still needs (none above 255)
};

// After a batch: each of `lanes` lanes' `counted` taken out of what it needed (`need` after the
// first batch, else `remaining`), into `remaining`, and the next batch's `targets`.
inline BatchOutcome TakeOutBatch(int lanes, bool first_batch, int need, const std::uint8_t* counted,
                                 int* remaining, std::uint8_t* targets) {
  BatchOutcome outcome;
  for (int l = 0; l < lanes; ++l) {
    const int r = (first_batch ? need : remaining[l]) - counted[l];
    remaining[l] = r;
    outcome.any_left = outcome.any_left || r > 0;
    const int wanted = r < 0 ? 0 : r;
    targets[l] = std::uint8_t(wanted > 255 ? 255 : wanted);
    outcome.all_targets = outcome.all_targets && wanted <= 255;
  }
  return outcome;
}

// A bit per lane that still needs more differences, lane 0 lowest.
inline std::uint32_t LanesLeft(int lanes, const int* remaining) {
  std::uint32_t bits = 0;
  for (int l = 0; l < lanes; ++l) bits |= std::uint32_t(remaining[l] > 0) << l;
  return bits;
}

}  // namespace orvo::vision::detail
