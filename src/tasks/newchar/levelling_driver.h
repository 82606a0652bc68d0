#pragma once
// The levelling driver (button 起号): runs, for one slot, the routine of the new-character
// pipeline that 组合框5 names, then writes that routine's closing text into the slot's row.

#include "runtime/slot.h"

namespace orvo::tasks::newchar {

// The worker of 起号. Runs the routine of the row matching 组合框5 (read afresh for each row,
// compared whole and exact); a text in no row does nothing. The closing text is written also
// when the routine ended because the slot was stopped.
void LevellingDriver(runtime::Slot& s);

}  // namespace orvo::tasks::newchar
