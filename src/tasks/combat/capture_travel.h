#pragma once
// The travel steps of the capture-point task: by teleport to the royal city, over the palace
// carpet to the secret-room usher and into the secret room, to the slot's own spot around the
// totem or to the general, and out again. Each step writes at most one status text, when it
// succeeds, and none for a stopped slot.

#include "runtime/slot.h"

namespace orvo::tasks::combat {

// Opens the teleport item, chooses the royal city, types the coordinates and confirms ("飞密室").
void FlyToSecretRoom(runtime::Slot& s);
// From the palace or the street before it, walks to the usher and clicks below him until he is
// gone from view ("进密室").
void EnterSecretRoom(runtime::Slot& s);
// Clicks the slot's own spot around the totem on the big map ("到图腾", slots 17 and above).
void GoToTotem(runtime::Slot& s);
// Casts the invincibility skills in place (until the slot is stopped), then walks to the general
// and right-clicks him ("到大将").
void GoToGeneral(runtime::Slot& s);
// Clicks the exit point on the big map and waits 10 s ("出密室中...").
void LeaveSecretRoom(runtime::Slot& s);

}  // namespace orvo::tasks::combat
