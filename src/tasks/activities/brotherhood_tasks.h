#pragma once
// Brotherhood and reward tasks (button 功能), and the test worker of the hidden button 测试.
// Each routine is a worker's whole task for one slot; it returns when the task is done or the
// slot is stopped.

namespace orvo::tasks::activities {

void RunBrotherhoodTask(int slot);
void RunTestWorker(int slot);

}  // namespace orvo::tasks::activities
