#include "tasks/activities/exchange_tasks.h"

namespace orvo::tasks::activities {

// Not written yet: the worker ends at once and leaves the slot's row as its start button
// marked it.
void RunExchangeTask(runtime::Slot& /*s*/) {}
void RunTier1Task(runtime::Slot& /*s*/) {}

}  // namespace orvo::tasks::activities
