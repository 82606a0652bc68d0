#pragma once
// Inside the picture search: what a template works out once, when it is made, so that every
// search with it only scans.

#include <cstdint>
#include <vector>

namespace orvo::vision::detail {

// One counted pixel: where it is in the template and the colour it must have.
struct PixelTest {
  int dx = 0, dy = 0;
  std::uint32_t rgb = 0;
};

// A maximal horizontal run of counted pixels.
struct Segment {
  int y = 0, x = 0, length = 0;
};

// A 4 x 4 cell of the template (on a grid from its top-left corner) and the range of each
// channel over its counted pixels; see window_ranges.h.
struct Cell {
  int dx = 0, dy = 0;
  int counted = 0;
  std::uint32_t low = 0, high = 0;  // per channel byte, alpha 0
};

// Counted pixels of nearby colours within one 8 x 8 cell of the template (on a grid from its
// top-left corner), and the range of each channel over them; see tile_ranges.h.
struct Group {
  int cell_x = 0, cell_y = 0;  // the cell's column and row
  int counted = 0;
  std::uint32_t low = 0, high = 0;  // per channel byte, alpha 0
};

struct TemplateAnalysis {
  // Every counted pixel, the ones least likely to match a random place first: colours that are
  // rare within the template itself come first (a button's body colour is likely to be around
  // it on screen, its edges and marks are not), and neighbours are kept apart so that one
  // accidental blot of colour cannot satisfy many tests in a row.
  std::vector<PixelTest> order;
  std::vector<Segment> segments;
  // The whole cells that hold counted pixels, narrowest ranges first: those are the cells most
  // often proven to differ.
  std::vector<Cell> cells;
  // The groups of every cell: one per colour of a cell of two-colour text, one for a cell of a
  // flat or slowly changing panel.
  std::vector<Group> groups;
  // How many pixels of the template share each pixel's colour, row-major.
  std::vector<int> color_count;
};

}  // namespace orvo::vision::detail
