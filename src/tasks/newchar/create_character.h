#pragma once
// Character creation on a new server: logs a slot's account in up to the creation screen, names
// the character after the operator's prefix and the slot number, picks the country chosen in
// 组合框6 and the gender by the slot's parity, and enters the game. Run by the login with
// 选择框7 (一键创号) ticked and by the levelling driver.

#include <string>

#include "runtime/slot.h"

namespace orvo::tasks::newchar {

// Leaves the game entered with the new character, or the status of the step where it stopped.
// Returns at once, having typed nothing, when the account already has a character or the slot
// is stopped before the creation screen shows.
void CreateCharacter(runtime::Slot& s);

// The name of the slot's character: the current name prefix, then the slot number ("abc7").
std::string CharacterName(const runtime::Slot& s);

}  // namespace orvo::tasks::newchar
