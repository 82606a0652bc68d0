#include "tasks/activities/exchange_tasks.h"

namespace orvo::tasks::activities {

// Not written yet: the worker ends at once and leaves the slot's row as its start button
// marked it.
void RunExchangeTask(int /*slot*/) {}
void RunTier1Task(int /*slot*/) {}

}  // namespace orvo::tasks::activities
