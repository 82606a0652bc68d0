#pragma once
// Inside the picture search: the windows of up to 32 neighbouring positions in which the scan
// compares the runs of positions the strips leave. The runs are short and close together, so
// each window starts at the first position not yet looked at, in the row's direction (from the
// right: ends at it), and takes in every run it reaches: the fewest windows that hold them all.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace orvo::vision::detail {

// The lowest `n` bits (0 to 32).
inline std::uint32_t LowBits(int n) { return n >= 32 ? 0xffffffffu : (1u << n) - 1; }

// Calls `look(x0, bits)` for each window of `width` (at most 32) positions from x0 over `runs`
// (sorted, disjoint, both ends included), a bit per position of the runs in it, in the row's
// direction; no window starts before `first` (the first position of the row). Stops when `look`
// gives true, and gives true then.
template <class Look>
[[gnu::always_inline]] inline bool ForEachWindow(const std::vector<std::pair<int, int>>& runs, int width, int first, bool right_to_left,
                   const Look& look) {
  // The positions from `from` to `to` of the window from x0, a bit each.
  const auto bits_of = [](int x0, int from, int to) { return LowBits(to - x0 + 1) & ~LowBits(from - x0); };
  const std::size_t n = runs.size();
  if (!right_to_left) {
    int done = first - 1;  // the last position looked at
    for (std::size_t k = 0; k < n;) {
      const int x0 = std::max(runs[k].first, done + 1), x_last = x0 + width - 1;
      std::uint32_t bits = 0;
      for (; k < n && runs[k].first <= x_last; ++k) {
        bits |= bits_of(x0, std::max(runs[k].first, x0), std::min(runs[k].second, x_last));
        if (runs[k].second > x_last) break;  // it goes on in the next window
      }
      done = x_last;
      if (look(x0, bits)) return true;
    }
    return false;
  }
  int done = 1 << 30;  // the last position looked at, from the right
  for (std::size_t k = n; k > 0;) {
    const int x_last = std::min(runs[k - 1].second, done - 1), x0 = std::max(x_last - width + 1, first);
    std::uint32_t bits = 0;
    for (; k > 0 && runs[k - 1].second >= x0; --k) {
      bits |= bits_of(x0, std::max(runs[k - 1].first, x0), std::min(runs[k - 1].second, x_last));
      if (runs[k - 1].first < x0) break;  // it goes on in the next window
    }
    done = x0;
    if (look(x0, bits)) return true;
  }
  return false;
}

}  // namespace orvo::vision::detail
