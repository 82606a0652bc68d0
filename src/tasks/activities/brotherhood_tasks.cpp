#include "tasks/activities/brotherhood_tasks.h"

namespace orvo::tasks::activities {

// Not written yet: the worker ends at once and leaves the slot's row as its start button
// marked it.
void RunBrotherhoodTask(runtime::Slot& /*s*/) {}
void RunTestWorker(runtime::Slot& /*s*/) {}

}  // namespace orvo::tasks::activities
