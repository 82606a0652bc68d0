#pragma once
// The next-point signal of the card-point route: "下一点" in a slot's mirror tells its card
// routine to leave the card it plays; the routine answers by writing "1" there.

#include "runtime/slot.h"

namespace orvo::tasks::combat {

inline constexpr const char kNextPoint[] = "下一点";
inline constexpr const char kSignalTaken[] = "1";

// Tells the card routines of the ticked rows among the workers' rows to move on: "下一点" into
// their cells and mirrors (never over a stop), twice over; then "有未完成遍历的账号，重新检查..."
// into the row after them when one of them was unticked or stopped.
void SignalNextPoint(runtime::Slot& s);

}  // namespace orvo::tasks::combat
