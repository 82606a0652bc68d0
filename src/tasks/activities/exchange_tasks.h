#pragma once
// Exchange and equipment tasks (buttons 装改 and the tier-1 button 执行).
// Each routine is a worker's whole task for one slot; it returns when the task is done or the
// slot is stopped.

#include "runtime/slot.h"

namespace orvo::tasks::activities {

void RunExchangeTask(runtime::Slot& s);
void RunTier1Task(runtime::Slot& s);

}  // namespace orvo::tasks::activities
