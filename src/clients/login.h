#pragma once
// The login worker of one slot: types the slot's account and password into its client and
// enters the game, unless the client is in the game already.

#include <string>

namespace orvo::clients {

// Written when the slot has no game window (fewer clients than rows, or binding ended early):
// typing would go to no window or to another slot's, so the worker ends instead.
inline constexpr const char* kNoWindowText = "没有游戏窗口，未登录";

// Thread routine of the login workers.
void LoginSlot(int slot);
// Types the account and password of `account_line` ("account=password") and enters the game.
void LoginAccount(int slot, const std::string& account_line);
// Presses Esc until the in-game menu is closed.
void CloseGameMenus(int slot);

}  // namespace orvo::clients
