#pragma once
// The login worker of one slot: types the slot's account and password into its client and
// enters the game, unless the client is in the game already.

#include <string>

#include "runtime/parts.h"
#include "runtime/slot.h"

namespace orvo::clients {

// Written when the slot has no game window to work in (fewer clients than rows, a binding that
// ended early or failed): its input would go to no window, to another slot's or to the screen,
// so the worker ends instead.
inline constexpr const char* kNoWindowText = "没有游戏窗口，未登录";

// Thread routine of the login workers: `s.window()` is the window the slot's object was bound to
// by the login that started the worker (0: none; see Slot::WithWindow). The worker types into
// that window only, and returns at once when the slot is already told to stop.
void LoginSlot(runtime::Slot& s);
// The same with the window the slot has now: its SlotWindows entry, when its object is bound.
void LoginSlot(const runtime::Parts& parts, int slot);
// Types the account and password of `account_line` ("account=password") into the slot's window
// and enters the game.
void LoginAccount(runtime::Slot& s, const std::string& account_line);

}  // namespace orvo::clients
