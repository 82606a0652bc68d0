#pragma once
// Character creation on a new server: logs a slot's account in up to the creation screen, names
// the character after the operator's prefix and the slot number, picks the country chosen in
// 组合框6 and the gender by the slot's parity, and enters the game. Run by the login with
// 选择框7 (一键创号) ticked and by the levelling driver.

#include "runtime/slot.h"

namespace orvo::tasks::newchar {

// Leaves the game entered with the new character, or the status of the step where it stopped.
// Creates nothing when its login enters the game with a character the account already has, or
// when the slot is stopped before the creation screen shows.
void CreateCharacter(runtime::Slot& s);

}  // namespace orvo::tasks::newchar
