#pragma once
// The levelling driver (button 起号): creates and levels a new character to level 30.
// Each routine is a worker's whole task for one slot; it returns when the task is done or the
// slot is stopped.

#include "runtime/slot.h"

namespace orvo::tasks::newchar {

void LevellingDriver(runtime::Slot& s);

}  // namespace orvo::tasks::newchar
