#pragma once
// The village trials (the quiz, the martial exam, the monkey boxes, the flight to Phoenix City)
// and their test run.

#include "runtime/slot.h"

namespace orvo::tasks::newchar {

// The trials on their own, as 组合框5's "测试任务" runs them.
void TrialsTest(runtime::Slot& s);

}  // namespace orvo::tasks::newchar
