#pragma once
// Dispatch tables: what a drop-down's text makes a worker do, as data.
//
//   constexpr DispatchRow kKeyRows[] = {
//       {"按1", PressOne},
//       {"无限按A", StartHoldA},
//       {"不按", nullptr},  // listed on purpose: does nothing
//   };
//   Dispatch(s, "组合框2", kKeyRows);
//
// The control's text is read afresh for each row and compared whole and exact (no trimming, no
// case folding), in the table's order; the first row that matches runs. A text in no row runs
// `otherwise` (nothing when it is null).

#include <span>
#include <string>
#include <string_view>

#include "runtime/slot.h"

namespace orvo::runtime {

struct DispatchRow {
  std::string_view text;
  SlotRoutine routine;  // nullptr: the item deliberately does nothing
};

// Runs the routine of the row matching the control's text; returns the row's index, or −1 when
// no row matched (and `otherwise`, if any, ran).
int Dispatch(Slot& s, const std::string& control, std::span<const DispatchRow> rows,
             SlotRoutine otherwise = nullptr);

}  // namespace orvo::runtime
