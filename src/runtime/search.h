#pragma once
// Small helpers that let a game script read like its table: a search on the slot's plugin
// object with the usual defaults, where it found its image, and the slot's plugin object for
// the plain operations (MoveTo, KeyPress, …).
//
//   if (auto at = FoundAt(s, {1186, 37, 1279, 353}, "地图显.bmp")) return;
//   if (auto at = FoundAt(s, {615, 5, 722, 48}, kDailyIcon, "505050")) ClickAt(s, at->x + 20, at->y
//   + 20);
//
// Template lists are passed through unchanged, empty entries included (they keep their index and
// never match); folder separators in names are two backslash characters, as the game's picture
// library names them (R"(日常活动\\日常活动.bmp)").

#include <optional>
#include <string>

#include "plugin/plugin_object.h"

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

// The slot's plugin object (SlotPlugins entry slot − 1).
plugin::PluginObject& SlotPlugin(int slot);

// FindPicE on the slot's plugin object, its find-result text parsed.
plugin::FindResult Search(int slot, const Region& region, const std::string& pictures,
                          const std::string& delta = kExactColours,
                          double similarity = kDefaultSimilarity, int direction = 0);

// Where the search found its image, or nothing.
std::optional<Point> FoundAt(int slot, const Region& region, const std::string& pictures,
                             const std::string& delta = kExactColours,
                             double similarity = kDefaultSimilarity, int direction = 0);

// The found position of a parsed result (only meaningful when it was found).
inline Point At(const plugin::FindResult& result) {
  return {result.x, result.y};
}

}  // namespace orvo::runtime
