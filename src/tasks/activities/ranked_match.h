#pragma once
// The ranked-match task (button 段位): enters, signs up for or leaves the ranked arena, chosen by
// 组合框2. Each routine is a worker's whole task for one slot; it returns when the task is done or
// the slot is stopped.

#include <span>

#include "runtime/dispatch.h"
#include "runtime/slot.h"

namespace orvo::tasks::activities {

// The worker of 段位: runs the row of 组合框2's text and writes its closing text, also after a
// stop (a text in no row does nothing).
void RunRankedMatch(runtime::Slot& s);
// The rows it dispatches on, in order.
std::span<const runtime::DispatchRow> RankedMatchRows();

// Opens the activity panel, its 竞技 tab, the ranked entry and the beginner tier. Each of the four
// steps searches until it finds its image or the slot is stopped; a stop leaves only the step
// then running, so every later step still searches once.
void EnterBeginnerMatch(runtime::Slot& s);
// Signs up for the ranked match, then takes the continue-sign-up offer after every match, with a
// two-minute wait in between, until the sixteenth one or a stop. The start time is shown in the
// status cell at the start and again at the end.
void RankedSignUp(runtime::Slot& s);
// Reads a town-return scroll and takes the ranked arena's coachman back to the royal city.
void LeaveRankedArena(runtime::Slot& s);
// One try to read a town-return scroll from the bag bar; goes on as if it worked when there is
// none.
void UseReturnScroll(runtime::Slot& s);

}  // namespace orvo::tasks::activities
