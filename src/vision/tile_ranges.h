#pragma once
// Inside the picture search: the range of each colour channel over every 8 x 8 tile of an area,
// and over every square of 2 x 2 tiles. With them one test can prove that a group of a
// template's pixels differs at all 64 positions of a block of 8 x 8 positions at once: the
// pixels of one 8 x 8 cell of the template, over the positions of one block, lie in one square
// of 2 x 2 tiles; when in some channel every pixel of the square lies beyond the group's own
// range widened by the delta, each pixel of the group differs at every position of the block.
// Whole blocks of positions are rejected this way before any position is looked at.

#include <cstdint>
#include <vector>

#include "vision/image.h"
#include "vision/strip_ranges.h"

namespace orvo::vision::detail {

inline constexpr int kTileSide = 8;

struct TileRanges {
  int x0 = 0, y0 = 0;         // image position of the first tile's top-left pixel
  int columns = 0, rows = 0;  // tiles per row, rows of tiles (the last ones may be cut short)
  // Per square of 2 x 2 tiles whose top-left tile is (i, j), row-major, per channel byte: the
  // minimum and the maximum (squares at the last column or row hold the tiles that exist).
  // Eight more entries after the last keep wide loads inside.
  std::vector<std::uint32_t> low, high;

  std::ptrdiff_t index(int i, int j) const { return std::ptrdiff_t(j) * columns + i; }
};

// The ranges over `area` (already clipped to the image), into `out`, whose memory is reused.
void ComputeTileRanges(const Image& image, const Rect& area, TileRanges& out);
// The same from the strips of the area, at a fraction of the cost (the strips hold the ranges
// down every column already). Alpha is left out: 0 in the minimums, 0xff in the maximums.
void TileRangesFromStrips(const StripRanges& strips, TileRanges& out);

}  // namespace orvo::vision::detail
