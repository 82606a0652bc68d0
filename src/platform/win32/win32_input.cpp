// Win32Desktop: input events, posted to a window or injected for the screen (see the header for
// why input is posted).
#include <windows.h>

#include <cstdint>
#include <cstdlib>

#include "platform/win32/wide.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/window_handle.h"

namespace orvo::platform::win32 {

namespace {

using Kind = InputEvent::Kind;

// The keys of the extended set, which share their scan codes with the number pad's keys and
// are told from them by the extended flag (bit 24): a game that reads the scan code needs it.
bool IsExtendedKey(int virtual_key) {
  switch (virtual_key) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
    case VK_SNAPSHOT: case VK_INSERT: case VK_DELETE:
    case VK_LWIN: case VK_RWIN: case VK_APPS:
    case VK_DIVIDE: case VK_NUMLOCK: case VK_RCONTROL: case VK_RMENU:
      return true;
    default: return false;
  }
}

LPARAM KeyFlags(int virtual_key, bool up) {
  const UINT scan = MapVirtualKeyW(static_cast<UINT>(virtual_key), MAPVK_VK_TO_VSC);
  LPARAM flags = 1 | (static_cast<LPARAM>(scan & 0xff) << 16);
  if (IsExtendedKey(virtual_key)) flags |= LPARAM(1) << 24;
  if (up) flags |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
  return flags;
}

WPARAM ButtonFlags(bool left, bool right) {
  return (left ? MK_LBUTTON : 0) | (right ? MK_RBUTTON : 0);
}

bool Inject(INPUT input) { return ::SendInput(1, &input, sizeof input) == 1; }

bool InjectMouse(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.mouseData = data;
  input.mi.dwFlags = flags;
  return Inject(input);
}

bool InjectKey(WORD virtual_key, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtual_key;
  input.ki.dwFlags = flags;
  return Inject(input);
}

// Absolute mouse coordinates run from 0 to 65535 across the primary screen.
LONG Normalised(int pixel, int extent) {
  return extent > 1 ? static_cast<LONG>((static_cast<long long>(pixel) * 65535) / (extent - 1))
                    : 0;
}

}  // namespace

bool Win32Desktop::SendInput(WindowHandle window, const InputEvent& event) {
  if (window == 0) {
    // Typed text for the screen would go to whatever has the focus, maybe another program.
    if (event.kind == Kind::Text) return false;
    return InjectScreenInput(event);
  }
  if (!IsWindow(window)) return false;
  return PostInput(window, event);
}

// Real input makes a press a double click on a window whose class asks for them when the same
// button was pressed within the double-click time and rectangle, and the press before did not
// end a double click itself; posted presses never become one by themselves. Records the press.
bool Win32Desktop::SecondPress(bool wanted, Press& last, int x, int y) {
  const std::uint64_t now = GetTickCount64();
  const bool second = wanted && last.may_pair && now - last.at_ms <= GetDoubleClickTime() &&
                      std::abs(x - last.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                      std::abs(y - last.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  last = {now, x, y, !second};
  return second;
}

bool Win32Desktop::PostInput(WindowHandle window, const InputEvent& event) {
  HWND hwnd = ToHwnd(window);
  const bool press = event.kind == Kind::LeftDown || event.kind == Kind::RightDown;
  const bool double_clicks = press && (GetClassLongPtrW(hwnd, GCL_STYLE) & CS_DBLCLKS) != 0;
  MouseState mouse;
  bool second = false;
  {
    std::lock_guard lock(mouse_mutex_);
    MouseState& state = mouse_[window];
    switch (event.kind) {
      case Kind::MouseMove: state.x = event.x, state.y = event.y; break;
      case Kind::LeftDown:
        state.left = true;
        second = SecondPress(double_clicks, state.last_left, state.x, state.y);
        state.last_right.may_pair = false;
        break;
      case Kind::LeftUp: state.left = false; break;
      case Kind::RightDown:
        state.right = true;
        second = SecondPress(double_clicks, state.last_right, state.x, state.y);
        state.last_left.may_pair = false;
        break;
      case Kind::RightUp: state.right = false; break;
      default: break;
    }
    mouse = state;
  }
  const LPARAM at = MAKELPARAM(mouse.x, mouse.y);
  const WPARAM buttons = ButtonFlags(mouse.left, mouse.right);
  switch (event.kind) {
    case Kind::MouseMove: return PostMessageW(hwnd, WM_MOUSEMOVE, buttons, at);
    case Kind::LeftDown:
      return PostMessageW(hwnd, second ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, buttons, at);
    case Kind::LeftUp: return PostMessageW(hwnd, WM_LBUTTONUP, buttons, at);
    case Kind::RightDown:
      return PostMessageW(hwnd, second ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN, buttons, at);
    case Kind::RightUp: return PostMessageW(hwnd, WM_RBUTTONUP, buttons, at);
    case Kind::WheelDown: {
      // The wheel message carries screen coordinates.
      POINT screen{mouse.x, mouse.y};
      ClientToScreen(hwnd, &screen);
      return PostMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(buttons, static_cast<WORD>(-WHEEL_DELTA)),
                          MAKELPARAM(screen.x, screen.y));
    }
    case Kind::KeyDown:
      return PostMessageW(hwnd, WM_KEYDOWN, static_cast<WPARAM>(event.key), KeyFlags(event.key, false));
    case Kind::KeyUp:
      return PostMessageW(hwnd, WM_KEYUP, static_cast<WPARAM>(event.key), KeyFlags(event.key, true));
    case Kind::Text:
      for (wchar_t unit : Wide(event.text)) {
        if (!PostMessageW(hwnd, WM_CHAR, static_cast<WPARAM>(unit), 1)) return false;
      }
      return true;
  }
  return false;
}

bool Win32Desktop::InjectScreenInput(const InputEvent& event) {
  // Buttons and the wheel carry the position the mouse was last moved to, so that they act
  // there even when the cursor was moved meanwhile (the operator's hand, or a late echo of an
  // earlier move, as Wine's X11 driver may send under load).
  int x = event.x, y = event.y;
  {
    std::lock_guard lock(mouse_mutex_);
    MouseState& screen = mouse_[0];
    if (event.kind == Kind::MouseMove) screen.x = event.x, screen.y = event.y;
    x = screen.x;
    y = screen.y;
  }
  const DWORD at = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  const LONG nx = Normalised(x, GetSystemMetrics(SM_CXSCREEN));
  const LONG ny = Normalised(y, GetSystemMetrics(SM_CYSCREEN));
  switch (event.kind) {
    case Kind::MouseMove: return InjectMouse(at, nx, ny);
    case Kind::LeftDown: return InjectMouse(at | MOUSEEVENTF_LEFTDOWN, nx, ny);
    case Kind::LeftUp: return InjectMouse(at | MOUSEEVENTF_LEFTUP, nx, ny);
    case Kind::RightDown: return InjectMouse(at | MOUSEEVENTF_RIGHTDOWN, nx, ny);
    case Kind::RightUp: return InjectMouse(at | MOUSEEVENTF_RIGHTUP, nx, ny);
    case Kind::WheelDown:
      return InjectMouse(at | MOUSEEVENTF_WHEEL, nx, ny, static_cast<DWORD>(-WHEEL_DELTA));
    case Kind::KeyDown: return InjectKey(static_cast<WORD>(event.key), 0);
    case Kind::KeyUp: return InjectKey(static_cast<WORD>(event.key), KEYEVENTF_KEYUP);
    case Kind::Text: return false;  // refused above
  }
  return false;
}

}  // namespace orvo::platform::win32
