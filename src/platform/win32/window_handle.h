#pragma once
// Orvo keeps window handles as 32-bit numbers (WindowHandle). Windows guarantees that a
// window handle survives truncation to 32 bits and sign extension back, which is what a 64-bit
// build must do to turn the number into an HWND again.

#include <windows.h>

#include <cstdint>

#include "base/window_handle.h"

namespace orvo::platform::win32 {

inline WindowHandle ToWindowHandle(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

inline HWND ToHwnd(WindowHandle window) {
  return reinterpret_cast<HWND>(
      static_cast<std::intptr_t>(static_cast<std::int32_t>(window)));
}

}  // namespace orvo::platform::win32
