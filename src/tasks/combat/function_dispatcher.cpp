#include "tasks/combat/function_dispatcher.h"

namespace orvo::tasks::combat {

// Not written yet: the worker ends at once and leaves the slot's row as its start button
// marked it.
void RunSelectedFunction(runtime::Slot& /*s*/) {}

}  // namespace orvo::tasks::combat
