#pragma once
// Key-repeat tasks (button 按): the key chosen in 组合框10 pressed once, or over and over until
// the slot is stopped. PressKeyOnce and HoldAUntilStopped also serve the equipment tasks.

#include <string_view>

#include "runtime/key.h"
#include "runtime/slot.h"

namespace orvo::tasks::combat {

// The worker of 按: runs the row of 组合框10's text (a text in no row does nothing).
void RunKeyTask(runtime::Slot& s);

// One press of the key, with a wait of 200–800 ms before and after.
void PressKeyOnce(runtime::Slot& s, runtime::Key key);
// Presses Tab, each press between two waits of 200–800 ms, until the slot is stopped.
void PressTabUntilStopped(runtime::Slot& s);
// The key thread of "无限按A": every pass presses A (down, up) and then holds "2" down, never
// releasing it, until the slot is stopped; then writes "退出无线按A". Run it as a support thread
// of this kind, so that a slot has only one: s.StartSupport(kHoldASupport, HoldAUntilStopped).
void HoldAUntilStopped(runtime::Slot& s);
inline constexpr std::string_view kHoldASupport = "hold-a";

}  // namespace orvo::tasks::combat
