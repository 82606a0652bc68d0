#pragma once
// Character creation on a new server, for the login with 选择框7 (一键创号) ticked.

namespace orvo::tasks::newchar {

void CreateCharacter(int slot);

}  // namespace orvo::tasks::newchar
