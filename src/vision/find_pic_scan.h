#pragma once
// Inside the picture search: the direct scan of one template over its positions, vectorised over
// neighbouring positions, and the check of a single position. Both stop counting at the first
// mismatch over the budget.

#include <optional>
#include <span>

#include "vision/color.h"
#include "vision/find_result.h"
#include "vision/image.h"
#include "vision/strip_ranges.h"
#include "vision/template.h"
#include "vision/tile_ranges.h"
#include "vision/window_ranges.h"

namespace orvo::vision::detail {

struct Position {
  int x = 0, y = 0;
};

// Top-left corners that keep a template inside the searched region.
struct PositionRange {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool empty() const { return x2 < x1 || y2 < y1; }
  bool contains(Position p) const { return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2; }
};

// Whether `a` comes before `b` in the scan order of `direction` (0..3, see find_pic.h).
inline bool Before(Position a, Position b, int direction) {
  const bool bottom_up = direction == 1 || direction == 3;
  const bool right_to_left = direction == 2 || direction == 3;
  if (a.y != b.y) return bottom_up ? a.y > b.y : a.y < b.y;
  return right_to_left ? a.x > b.x : a.x < b.x;
}

// Whether the template matches with its top-left corner at `p` (which must keep it inside the
// image) with at most `budget` differing pixels.
bool Accepts(const Image& image, Position p, const Template& t, ColorDelta delta, int budget);

// One template of a list to scan: its index in the list, its budget and its positions.
struct ScanEntry {
  const Template* t = nullptr;
  int index = 0;
  int budget = -1;  // -1: never matches
  PositionRange range;
};

// The first entry, in the given order, that matches anywhere in its range, at its first position
// in `direction` order. With `area` (whose top-left corner starts every range, and which holds
// every range's templates), the proofs of differing pixels over many positions at once reject
// most positions before any is compared in full; their set-up costs a few copies of the area.
Match ScanList(const Image& image, std::span<const ScanEntry> entries, ColorDelta delta,
               int direction, const Rect* area = nullptr);

}  // namespace orvo::vision::detail
