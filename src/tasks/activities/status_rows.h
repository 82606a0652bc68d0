#pragma once
// Dispatch-row helpers of the activity tasks, beside the combat tasks' ThenStatus and Framed.

#include "runtime/key.h"
#include "runtime/slot.h"
#include "tasks/combat/key_tasks.h"
#include "tasks/combat/then_status.h"

namespace orvo::tasks::activities {

using combat::StatusText;
using combat::ThenStatus;

// A row that sends nothing to the game and only writes its text, in any case.
template <StatusText text>
void OnlyStatus(runtime::Slot& s) {
  s.StatusAlways(text.chars);
}

// One press of the key between two waits of 200–800 ms.
template <runtime::Key key>
void PressOnce(runtime::Slot& s) {
  combat::PressKeyOnce(s, key);
}

}  // namespace orvo::tasks::activities
