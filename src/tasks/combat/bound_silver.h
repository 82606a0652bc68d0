#pragma once
// Exchanging wages for bound silver at the welfare NPC ("换绑银"): a field function of 开始执行,
// also run by the reward tasks.

#include "runtime/slot.h"

namespace orvo::tasks::combat {

// Teleports to the welfare NPC in the royal city and exchanges 500 wages for bound silver. Keeps
// looking for the NPC and her exchange button until they show or the slot is stopped.
void ExchangeBoundSilver(runtime::Slot& s);

}  // namespace orvo::tasks::combat
