#pragma once
// The village trials (the jade-pendant quiz, the wild dogs, the martial exam, the monkey boxes)
// and the flight to Phoenix City, and their test run.

#include "runtime/slot.h"

namespace orvo::tasks::newchar {

// The five stages, near the end of the level-30 script. A stop ends the quiz, the exam and the
// monkey boxes at their next stop test; the stages after them still run (the flight returns at
// once on a stopped slot).
void VillageTrials(runtime::Slot& s);

// The trials on their own, as 组合框5's "测试任务" runs them: the martial exam, the monkey boxes
// with their own texts and a last accept-task click, and a shorter lead-in to the flight.
void TrialsTest(runtime::Slot& s);

}  // namespace orvo::tasks::newchar
