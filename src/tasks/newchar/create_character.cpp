#include "tasks/newchar/create_character.h"

namespace orvo::tasks::newchar {

// Character creation comes with the new-character scripts; until then the login with
// 选择框7 ticked does nothing for the slot.
void CreateCharacter(runtime::Slot& /*s*/) {}

}  // namespace orvo::tasks::newchar
