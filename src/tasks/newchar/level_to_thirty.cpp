#include "tasks/newchar/level_to_thirty.h"

namespace orvo::tasks::newchar {

// Not written yet: returns at once, and the driver writes its closing text.
void LevelToThirty(runtime::Slot& /*s*/) {}

}  // namespace orvo::tasks::newchar
