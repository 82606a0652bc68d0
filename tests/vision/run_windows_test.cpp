// The windows the scan compares the strips' runs in, against the runs themselves: random runs of
// every length (within one window, across several, side by side), both directions, windows of 32
// and of 16 positions. Every position of the runs is in exactly one window, in the row's order,
// with no window more than the fewest that can hold them.

#include "vision/run_windows.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace orvo::vision {
namespace {

using Runs = std::vector<std::pair<int, int>>;

// Random runs from `first` on: gaps and lengths from 0 (runs side by side) or 1 to about three
// windows.
Runs RandomRuns(std::mt19937& rng, int first) {
  Runs runs;
  int x = first + int(rng() % 4);
  for (int k = int(rng() % 12); k > 0; --k) {
    const int length = 1 + int(rng() % (rng() % 2 ? 5 : 90));
    runs.push_back({x, x + length - 1});
    x += length + int(rng() % (rng() % 2 ? 3 : 40));
  }
  return runs;
}

// The fewest windows of `width` that hold all `positions`: each from the first one not held yet.
int FewestWindows(const std::set<int>& positions, int width) {
  int count = 0, held_to = -1 << 30;
  for (const int p : positions)
    if (p > held_to) ++count, held_to = p + width - 1;
  return count;
}

TEST(RunWindows, EveryPositionOfTheRunsIsInOneWindowInTheRowsOrder) {
  std::mt19937 rng(5);
  for (int i = 0; i < 3000; ++i) {
    const int first = int(rng() % 50), width = i % 2 ? 32 : 16;
    const bool right_to_left = i % 4 >= 2;
    const Runs runs = RandomRuns(rng, first);
    std::set<int> want;
    for (const auto& [from, to] : runs)
      for (int x = from; x <= to; ++x) want.insert(x);
    std::vector<int> seen;  // the positions in the order the windows give them
    int windows = 0;
    const bool stopped = detail::ForEachWindow(runs, width, first, right_to_left, [&](int x0, std::uint32_t bits) {
      ++windows;
      EXPECT_GE(x0, first);
      EXPECT_NE(bits, 0u);
      EXPECT_EQ(bits & ~detail::LowBits(width), 0u) << "past the window";
      std::vector<int> in_window;
      for (int b = 0; b < 32; ++b)
        if (bits >> b & 1) in_window.push_back(x0 + b);
      if (right_to_left) std::reverse(in_window.begin(), in_window.end());
      seen.insert(seen.end(), in_window.begin(), in_window.end());
      return false;
    });
    EXPECT_FALSE(stopped);
    std::vector<int> in_order(want.begin(), want.end());
    if (right_to_left) std::reverse(in_order.begin(), in_order.end());
    ASSERT_EQ(seen, in_order) << "case " << i;
    EXPECT_EQ(windows, FewestWindows(want, width)) << "case " << i;
  }
}

TEST(RunWindows, StopsAtTheWindowThatAsksToStop) {
  const Runs runs = {{3, 5}, {40, 44}, {90, 91}};
  for (const bool right_to_left : {false, true}) {
    std::vector<int> starts;
    EXPECT_TRUE(detail::ForEachWindow(runs, 32, 0, right_to_left, [&](int x0, std::uint32_t) {
      starts.push_back(x0);
      return starts.size() == 2;
    }));
    EXPECT_EQ(starts, right_to_left ? std::vector<int>({60, 13}) : std::vector<int>({3, 40}));
  }
  EXPECT_FALSE(detail::ForEachWindow({}, 32, 0, false, [](int, std::uint32_t) { return true; }));
}

}  // namespace
}  // namespace orvo::vision
