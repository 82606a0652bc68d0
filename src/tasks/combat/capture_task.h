#pragma once
// The capture-point task (button 枪王): travels to the royal city's secret room and holds its
// totem or fights its general, as the drop-down 组合框3 says ("到图腾", "到大将", "占领",
// "出密室"). A worker's whole task for one slot: it returns when its route is done, or, for
// "到大将" and "占领", when the slot is stopped.

#include "runtime/slot.h"

namespace orvo::tasks::combat {

void RunCaptureTask(runtime::Slot& s);

}  // namespace orvo::tasks::combat
