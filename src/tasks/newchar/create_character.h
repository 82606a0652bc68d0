#pragma once
// Character creation on a new server, for the login with 选择框7 (一键创号) ticked.

#include "runtime/slot.h"

namespace orvo::tasks::newchar {

void CreateCharacter(runtime::Slot& s);

}  // namespace orvo::tasks::newchar
