#pragma once
// The function dispatcher (button 开始执行): runs the field function chosen in its drop-down list.
// Each routine is a worker's whole task for one slot; it returns when the task is done or the
// slot is stopped.

#include "runtime/slot.h"

namespace orvo::tasks::combat {

void RunSelectedFunction(runtime::Slot& s);

}  // namespace orvo::tasks::combat
