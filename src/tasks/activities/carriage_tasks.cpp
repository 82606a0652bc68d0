#include "tasks/activities/carriage_tasks.h"

namespace orvo::tasks::activities {

// Not written yet: the worker ends at once and leaves the slot's row as its start button
// marked it.
void RunCarriageTask(runtime::Slot& /*s*/) {}

}  // namespace orvo::tasks::activities
