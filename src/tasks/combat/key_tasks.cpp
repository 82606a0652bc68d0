#include "tasks/combat/key_tasks.h"

namespace orvo::tasks::combat {

// Not written yet: the worker ends at once and leaves the slot's row as its start button
// marked it.
void RunKeyTask(runtime::Slot& /*s*/) {}

}  // namespace orvo::tasks::combat
