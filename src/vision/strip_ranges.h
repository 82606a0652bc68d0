#pragma once
// Inside the picture search: for every column of an area and every row, the smallest and the
// largest value of each colour channel over the strip of kStripHeight pixels going down from
// there (cut short at the area's bottom). One byte per strip and plane, so that one vector
// instruction looks at 16 or 32 neighbouring strips.
//
// A strip stands for a band of kStripHeight positions of one column: a template pixel at (dx, dy)
// lies, over the band's positions, in the strip below (x + dx, y + dy). When the strip's minimum
// of a channel is above the pixel's value plus the delta (or its maximum below the value minus
// the delta), that pixel differs at every position of the band. Such proofs, one template pixel
// each, add up; a band proven to differ in more pixels than the budget is never looked at.

#include <array>
#include <cstdint>
#include <vector>

#include "vision/image.h"

namespace orvo::vision::detail {

inline constexpr int kStripHeight = 8;

struct StripRanges {
  // Six planes: for blue, green and red, the minimum, then 255 minus the maximum, so that every
  // proof reads "the plane's byte is above a bound". Then three of the pixels themselves, blue,
  // green and red (single rows), for comparing in full the positions the strips leave.
  static constexpr int kPlanes = 6;
  static constexpr int kSinglePlanes = 3;
  static constexpr int kPadding = 64;  // bytes after each row: wide loads stay inside

  int x0 = 0, y0 = 0;  // image position of the first strip
  int width = 0, height = 0;
  std::ptrdiff_t stride = 0, plane_size = 0;
  std::vector<std::uint8_t> bytes;  // the planes one after another

  // From a sample of the strips: per plane, the share of strips whose byte is above each value.
  std::array<std::array<float, 256>, kPlanes> above{};

  const std::uint8_t* single() const { return bytes.data() + kPlanes * plane_size; }

  // The byte offset of strip (x, y) in plane 0.
  std::ptrdiff_t index(int x, int y) const { return std::ptrdiff_t(y - y0) * stride + (x - x0); }
};

// The strips of `area` (already clipped to the image), into `out`.
void ComputeStripRanges(const Image& image, const Rect& area, StripRanges& out);

}  // namespace orvo::vision::detail
