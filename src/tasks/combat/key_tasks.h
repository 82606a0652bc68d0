#pragma once
// Key-repeat tasks (button 按): presses the key chosen in its drop-down list.
// Each routine is a worker's whole task for one slot; it returns when the task is done or the
// slot is stopped.

#include "runtime/slot.h"

namespace orvo::tasks::combat {

void RunKeyTask(runtime::Slot& s);

}  // namespace orvo::tasks::combat
