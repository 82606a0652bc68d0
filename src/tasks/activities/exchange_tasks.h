#pragma once
// Exchange and equipment tasks (buttons 装改 and the tier-1 button 执行).
// Each routine is a worker's whole task for one slot; it returns when the task is done or the
// slot is stopped.

namespace orvo::tasks::activities {

void RunExchangeTask(int slot);
void RunTier1Task(int slot);

}  // namespace orvo::tasks::activities
