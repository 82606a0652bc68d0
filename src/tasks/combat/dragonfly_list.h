#pragma once
// The destination list of the teleport item (the dragonfly), as the routes that fly with it
// search it: the royal city's entry is the anchor of the list, the coordinate box lies below it.

#include "runtime/look.h"

namespace orvo::tasks::combat {

inline constexpr runtime::Region kDestinationList{199, 101, 1077, 659};
// The royal city chosen as destination, and its entry in the list (white while not chosen).
inline constexpr runtime::Look kRoyalCityChosen{kDestinationList, "蜻蜓王城.bmp"};
inline constexpr runtime::Look kRoyalCityEntry{kDestinationList, "蜻蜓王城白.bmp"};
// The coordinate box already holds coordinates.
inline constexpr runtime::Look kCoordinatesTyped{kDestinationList, "逗号坐标.bmp"};
// How far below the royal city's entry the coordinate box lies.
inline constexpr int kCoordinateBoxBelowEntry = 210;

}  // namespace orvo::tasks::combat
