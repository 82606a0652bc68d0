#pragma once
// Short field functions of 开始执行, one pass each for one account: mounting, chariot commands,
// auto-fight, locking a target, the ride invitation, the cart task and reviving at the capital.
// The dispatcher writes their closing texts.

#include "runtime/key.h"
#include "runtime/slot.h"

namespace orvo::tasks::combat {

// Ctrl held down around one press of the key, after a random pause; Ctrl is released also when
// the worker is ended in between.
void PressWithCtrl(runtime::Slot& s, runtime::Key key);

void Mount(runtime::Slot& s);          // T
void SummonChariot(runtime::Slot& s);  // Ctrl+W
void LeaveChariot(runtime::Slot& s);   // Ctrl+Q
void AutoFight(runtime::Slot& s);      // Ctrl+Z, then the confirmations
void LockTarget(runtime::Slot& s);     // Tab, then 1
// Clicks through the ride invitation when the chariot shows in the bottom bar.
void InviteToRide(runtime::Slot& s);
// Opens the daily activities and accepts the cart task.
void AcceptCartTask(runtime::Slot& s);
// Clicks the revive-at-capital button until it is gone (or the slot is stopped).
void SafeRevive(runtime::Slot& s);

}  // namespace orvo::tasks::combat
