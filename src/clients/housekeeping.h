#pragma once
// Buttons that act on the clients found by the last one-click login through plain desktop calls.

#include <cstdint>

#include "platform/desktop.h"
#include "runtime/parts.h"

namespace orvo::clients {

// 关所有游戏: ends the game process of every ticked slot, unless its ID no longer belongs to a
// running client.
void CloseAllClients(const runtime::Parts& parts);
// Ends one process; true when the end was reported as done.
bool TerminateClient(platform::Desktop& desktop, std::uint32_t pid);
// 开标题序号: writes each client window's slot number into its title.
void NumberWindowTitles(const runtime::Parts& parts);

}  // namespace orvo::clients
