#pragma once
// The words of a search: the rectangle it looks in, a point of the window, and the defaults of
// most searches. Searches themselves go through the slot object (slot.h) with a named Look
// (look.h).
//
// Template lists are passed through unchanged, empty entries included (they keep their index and
// never match); folder separators in names are two backslash characters, as the game's picture
// library names them (R"(日常活动\\日常活动.bmp)").

namespace orvo::runtime {

// A search rectangle x1, y1, x2, y2 in client pixels of the slot's window, corners included.
struct Region {
  int x1, y1, x2, y2;
};

struct Point {
  int x, y;
  friend bool operator==(const Point&, const Point&) = default;
};

// The defaults of most searches: exact colours, similarity 0.9, left to right, top to bottom.
inline constexpr const char* kExactColours = "000000";
inline constexpr double kDefaultSimilarity = 0.9;

}  // namespace orvo::runtime
