#pragma once
// The login worker of one slot: types the slot's account and password into its client and
// enters the game, unless the client is in the game already.

#include <string>

#include "plugin/plugin.h"

namespace orvo::clients {

// Written when the slot has no game window to work in (fewer clients than rows, a binding that
// ended early or failed): its input would go to no window, to another slot's or to the screen,
// so the worker ends instead.
inline constexpr const char* kNoWindowText = "没有游戏窗口，未登录";

// Thread routine of the login workers: `window` is the window the slot's object was bound to by
// the login that started the worker (0: none). The worker types into that window only, and
// returns at once when the slot is already told to stop.
void LoginSlot(int slot, plugin::WindowHandle window);
// The same with the window the slot has now: its SlotWindows entry, when its object is bound.
void LoginSlot(int slot);
// Types the account and password of `account_line` ("account=password") into `window` and
// enters the game.
void LoginAccount(int slot, plugin::WindowHandle window, const std::string& account_line);
// Presses Esc until the in-game menu is closed.
void CloseGameMenus(int slot);

}  // namespace orvo::clients
