#pragma once
// The login of character creation: logs a slot's account in up to the game's character-creation
// screen (or, where the account already has a character, into the game with it).

#include <string>

#include "runtime/look.h"
#include "runtime/slot.h"

namespace orvo::tasks::newchar {

// The character-creation screen is showing.
inline constexpr runtime::Look kCreationScreen{
    {78, 76, 247, 149}, R"(新区功能\\一键创号\\荐字.bmp|新区功能\\一键创号\\选择肖像选字.bmp)"};
// The character list (its enter-game button) or the in-game bag bar is showing.
inline constexpr runtime::Look kEnterOrBag{{410, 697, 862, 796}, "进入游戏.bmp|包裹栏.bmp"};

// How the login for creation ended.
enum class CreationLogin {
  CreationScreen,   // the creation screen shows
  EnteredExisting,  // the account had a character and the game was entered with it
  Stopped,          // the slot was told to stop
};

// Logs in with `account_line` ("account=password") until the creation screen shows, the game
// has been entered with an existing character, or the slot is stopped. Nothing is ever typed
// into the creation screen.
CreationLogin LoginForCreation(runtime::Slot& s, const std::string& account_line);

}  // namespace orvo::tasks::newchar
