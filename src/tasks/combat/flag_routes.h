#pragma once
// The flag routes ("国旗1" … "国旗5"): teleports to one of five fixed points with the teleport
// item. Each keeps at its destination list until the destination is chosen and its coordinates
// typed (or the slot is stopped), then confirms the teleport.

#include "runtime/slot.h"

namespace orvo::tasks::combat {

void FlyToFlag1(runtime::Slot& s);
void FlyToFlag2(runtime::Slot& s);
void FlyToFlag3(runtime::Slot& s);
void FlyToFlag4(runtime::Slot& s);
// Then plays card 5 there.
void FlyToFlag5(runtime::Slot& s);

}  // namespace orvo::tasks::combat
