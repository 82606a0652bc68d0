#pragma once
// The card-point route ("一键猜拳"): five points visited in order, each reached on foot when the
// chariot shows in the bottom bar, otherwise by reviving at the capital and teleporting. At each
// point (a card) the routine waits, revives, reads whether the point's check text shows and
// plays rock-paper-scissors; at the fifth it collects red packets. "下一点" in the slot's mirror
// (SignalNextPoint) makes it leave the card it plays.

#include "runtime/slot.h"

namespace orvo::tasks::combat {

// Cards 1 to 5.
void RunCardRoute(runtime::Slot& s);
// Walks to (x, y) and plays one card until it is done, skipped, signalled on or stopped.
void PlayCardPoint(runtime::Slot& s, int x, int y, int card);
// Clicks the screen centre twice, then the point on the big map, then waits 5 s.
void WalkToCardPoint(runtime::Slot& s, int x, int y);
// Clicks a map point until the area name "南郊" shows (or the slot is stopped).
void WalkCapitalToSuburb(runtime::Slot& s);
// Clicks a map point until the area name "边境" shows (or the slot is stopped).
void WalkSuburbToBorder(runtime::Slot& s);

}  // namespace orvo::tasks::combat
