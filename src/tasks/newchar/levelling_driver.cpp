#include "tasks/newchar/levelling_driver.h"

namespace orvo::tasks::newchar {

// Not written yet: the worker ends at once and leaves the slot's row as its start button
// marked it.
void LevellingDriver(runtime::Slot& /*s*/) {}

}  // namespace orvo::tasks::newchar
