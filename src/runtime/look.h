#pragma once
// Named searches. A Look is everything a picture search needs besides the slot: the rectangle,
// the template list, the colour delta, the similarity and the direction. Scripts keep their looks
// as constants at the top of the file, named after what they find, and search with the slot
// object (slot.h):
//
//   constexpr Look kBagBar{{410, 697, 862, 796}, "包裹栏.bmp"};
//   constexpr Look kDailyIcon{{615, 5, 722, 48}, R"(日常活动\\日常活动.bmp)", "505050"};
//   constexpr TextLook kRoleSelect{{547, 260, 733, 360}, "角色选择", "ffc800-303030"};
//
//   if (s.Shown(kBagBar)) …
//   if (const Found icon = s.Find(kDailyIcon)) s.ClickFound(icon, 20, 20);
//
// Template lists are used exactly as written: empty entries keep their index and never match.

#include <string_view>

#include "plugin/plugin_object.h"
#include "runtime/search.h"

namespace orvo::runtime {

// What every search answers: the index of the template (or word) that matched and the top-left
// corner of the match; `found()` (or the object itself in a condition) tells whether it matched.
using Found = plugin::FindResult;

// A picture search (FindPicE).
struct Look {
  Region region;
  std::string_view pictures;  // "a.bmp|b.bmp|…", relative to the picture path
  std::string_view delta = kExactColours;
  double similarity = kDefaultSimilarity;
  int direction = 0;  // 0: left→right, top→bottom; 1: bottom→top; 2: right→left; 3: both
};

// A text search (FindStrE) with dictionary 0.
struct TextLook {
  Region region;
  std::string_view words;    // "a|b"
  std::string_view colours;  // "RRGGBB-DRDGDB" joined by "|"
  double similarity = kDefaultSimilarity;
};

}  // namespace orvo::runtime
