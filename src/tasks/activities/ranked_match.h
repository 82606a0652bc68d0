#pragma once
// The ranked-match task (button 段位): enters, signs up for or leaves the ranked arena.
// Each routine is a worker's whole task for one slot; it returns when the task is done or the
// slot is stopped.

#include "runtime/slot.h"

namespace orvo::tasks::activities {

void RunRankedMatch(runtime::Slot& s);

}  // namespace orvo::tasks::activities
