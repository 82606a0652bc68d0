#pragma once
// The invincibility skills of the capture-point task: casting the two recognised skills (keys 7
// and 8) whenever their icons show, and keeping a summoned invincibility going (keys A and 5).
// The capture worker runs CastInvincibleSkills as a support thread; the general steps and the
// function dispatcher call it in place, where it lasts until the slot is stopped.

#include <string_view>

#include "runtime/look.h"
#include "runtime/slot.h"

namespace orvo::tasks::combat {

// The invincibility skill's icon in the skill bar (also what the capture and general steps look
// for to tell whether the skill is ready).
inline constexpr runtime::Look kInvincibilitySkill{
    {116, 667, 1169, 801},
    "占无敌.bmp|占无敌1.bmp|占无敌2.bmp|无敌2.bmp|无敌3.bmp|占无敌alt.bmp|占无敌ctl.bmp",
    "505050"};

// The kind of support thread that runs CastInvincibleSkills for a slot.
inline constexpr std::string_view kInvincibilitySupport = "invincibility";

// Casts the afterimage skill (7) and the invincibility skill (8) whenever their icons show,
// pressing 0 after every pass; returns only once the slot is stopped.
void CastInvincibleSkills(runtime::Slot& s);

// While an invincibility indicator shows at the top of the screen, presses A and 5.
void SummonInvincible(runtime::Slot& s);

}  // namespace orvo::tasks::combat
