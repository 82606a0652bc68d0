#pragma once
// The capture-point task (button 枪王): flies to the secret room and holds the capture point with
// its totem and general fights.
// Each routine is a worker's whole task for one slot; it returns when the task is done or the
// slot is stopped.

#include "runtime/slot.h"

namespace orvo::tasks::combat {

void RunCaptureTask(runtime::Slot& s);

}  // namespace orvo::tasks::combat
