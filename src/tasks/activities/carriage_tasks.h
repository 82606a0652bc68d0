#pragma once
// Carriage and activity tasks (button 砸车).
// Each routine is a worker's whole task for one slot; it returns when the task is done or the
// slot is stopped.

#include "runtime/slot.h"

namespace orvo::tasks::activities {

void RunCarriageTask(runtime::Slot& s);

}  // namespace orvo::tasks::activities
