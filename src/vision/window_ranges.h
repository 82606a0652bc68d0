#pragma once
// Inside the picture search: for every 4 x 4 window of a region, the smallest and the largest
// value of each colour channel. With them one test can prove that a whole 4 x 4 cell of a
// template differs at a position: when, in some channel, every pixel of the window lies beyond
// the cell's own range widened by the delta, each of the cell's pixels differs. Such proofs
// add up to a lower bound of the differing pixels, which rejects most positions after a few tests.

#include <cstdint>
#include <vector>

#include "vision/image.h"

namespace orvo::vision::detail {

inline constexpr int kCellSide = 4;

struct WindowRanges {
  int x0 = 0, y0 = 0;         // image position of the first window's top-left pixel
  int columns = 0, rows = 0;  // windows per row, rows of windows
  std::vector<std::uint32_t> low, high;  // per window, per channel byte: minimum and maximum
  std::vector<std::uint32_t> across_low, across_high;  // working memory: ranges along rows

  // The index of the window whose top-left pixel is at image position (x, y).
  std::ptrdiff_t index(int x, int y) const {
    return std::ptrdiff_t(y - y0) * columns + (x - x0);
  }
};

// The ranges of every window lying wholly inside `area` (already clipped to the image), into
// `out`, whose memory is reused: a search a few times a second per client over a whole window
// should not ask the system for fresh pages every time.
void ComputeWindowRanges(const Image& image, const Rect& area, WindowRanges& out);

}  // namespace orvo::vision::detail
