#pragma once
// The 一键登录 button: reload the roster, start the missing clients through the launcher, bring
// every client forward from the taskbar, bind one plugin object per client window, and start one
// login worker per roster row.

#include "runtime/parts.h"

namespace orvo::clients {

// Click handler of 一键登录 (UI thread). Does nothing while an earlier click's run is under way.
void OneClickLogin(const runtime::Parts& parts);

// Starts one launcher and clicks it through until its account screen shows, or the slot stops,
// or 全部停止 is pressed.
void LaunchClient(const runtime::Parts& parts, int slot);

// Clicks the game's taskbar buttons from left to right, at most `max_buttons` of them, until
// 全部停止 is pressed.
void ActivateClientsOnTaskbar(const runtime::Parts& parts, int max_buttons);

}  // namespace orvo::clients
