#pragma once
// A top-level window handle, shared by the desktop, the plugin and everything above them. Window
// handles are 32-bit values on every Windows version, also in 64-bit processes, so a 32-bit
// number holds them everywhere.

#include <cstdint>

namespace orvo {

using WindowHandle = std::uint32_t;

}  // namespace orvo
