#include "tasks/newchar/village_trials.h"

namespace orvo::tasks::newchar {

// Not written yet: returns at once.
void TrialsTest(runtime::Slot& /*s*/) {}

}  // namespace orvo::tasks::newchar
