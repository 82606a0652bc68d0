#pragma once
// The Phoenix City task collection: the quest line after the village, in eight chapters
// (leaving the village, training, the fox hunt and its report, the companion and diligence
// dialogues, a second staff choice, poaching, and the server-opening event).

#include "runtime/slot.h"

namespace orvo::tasks::newchar {

// Plays the eight chapters in order. A stop ends the fox hunt, its report or the companion
// chapter (the chapters after them still run); in any other chapter it ends the collection.
void PhoenixCityTasks(runtime::Slot& s);

}  // namespace orvo::tasks::newchar
