#pragma once
// Brotherhood and reward tasks (button 功能), and the test worker of the hidden button 测试.
// Each routine is a worker's whole task for one slot; it returns when the task is done or the
// slot is stopped.

#include "runtime/slot.h"

namespace orvo::tasks::activities {

void RunBrotherhoodTask(runtime::Slot& s);
void RunTestWorker(runtime::Slot& s);

}  // namespace orvo::tasks::activities
