#pragma once
// The level-30 script: takes a new character from the opening screen through its chapters to
// about level 30, ending with the Phoenix City collection.

#include "runtime/slot.h"

namespace orvo::tasks::newchar {

void LevelToThirty(runtime::Slot& s);

}  // namespace orvo::tasks::newchar
