#pragma once
// Dispatch rows that frame a routine with its status texts, written in place in the table:
//
//   constexpr DispatchRow kRows[] = {
//       {"上马", ThenStatus<Mount, "上马完毕">},
//       {"一键猜拳", Framed<"猜拳运行中", RunCardRoute, "猜拳完毕">},
//   };
//
// The closing text is written whether the routine finished its work or gave up on a stop: it
// replaces "停止" in the status cell (the mirror keeps it, so the slot stays stopped).

#include <algorithm>
#include <cstddef>

#include "runtime/slot.h"

namespace orvo::tasks::combat {

// A status text as a template argument.
template <std::size_t N>
struct StatusText {
  constexpr StatusText(const char (&text)[N]) { std::copy_n(text, N, chars); }  // NOLINT
  char chars[N];
};

// Runs the routine, then writes the closing text in any case.
template <runtime::SlotRoutine routine, StatusText closing>
void ThenStatus(runtime::Slot& s) {
  routine(s);
  s.StatusAlways(closing.chars);
}

// Writes the opening text (only while the slot is not stopped), runs the routine, then writes
// the closing text in any case.
template <StatusText opening, runtime::SlotRoutine routine, StatusText closing>
void Framed(runtime::Slot& s) {
  s.Status(opening.chars);
  ThenStatus<routine, closing>(s);
}

}  // namespace orvo::tasks::combat
