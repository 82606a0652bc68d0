#pragma once
// The level-30 script: takes a new character from the opening screen through its chapters (the
// opening dialogues, the staff class, the collector quest, the experience pill, the village
// dialogues, the bag items, the fashion and the accessory, the dragonflies) and the village
// trials to about level 30, ending with the Phoenix City collection.

#include "runtime/slot.h"

namespace orvo::tasks::newchar {

// Starts the slot's task-button thread (which outlives it), then runs the chapters in order. A
// stop ends chapters 1 to 4 (their leaving steps still run); at the village loop's pass head,
// in the fashion chapter or while waiting for a dragonfly in the bag it ends the script.
void LevelToThirty(runtime::Slot& s);

}  // namespace orvo::tasks::newchar
