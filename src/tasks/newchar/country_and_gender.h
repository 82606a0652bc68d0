#pragma once
// The country and gender choice on the character-creation screen, after the name is typed.

#include "runtime/slot.h"

namespace orvo::tasks::newchar {

// Opens the country list and chooses 组合框6's country (skipped when the slot is stopped, the
// list does not open, or the text names no country), then picks the gender by the slot's
// parity (odd: male, even: female) and finishes the creation.
void ChooseCountryAndGender(runtime::Slot& s);

}  // namespace orvo::tasks::newchar
