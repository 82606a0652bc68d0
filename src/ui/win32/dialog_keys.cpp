#include "ui/win32/dialog_keys.h"

namespace orvo::ui::win32 {

namespace {

// The child of `dialog` that holds `window` (a drop-down list's edit box belongs to the list);
// nullptr when `window` is not inside `dialog`.
HWND ControlOf(HWND dialog, HWND window) {
  while (window && window != dialog) {
    const HWND parent = GetParent(window);
    if (parent == dialog) return window;
    window = parent;
  }
  return nullptr;
}

bool IsPushButton(HWND control) {
  wchar_t name[16] = {};
  GetClassNameW(control, name, 16);
  if (lstrcmpiW(name, L"Button") != 0) return false;
  const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

void MoveFocus(HWND dialog, HWND from, bool backwards) {
  const HWND next = GetNextDlgTabItem(dialog, from, backwards ? TRUE : FALSE);
  if (!next || next == from) return;
  SetFocus(next);
  // As in a dialog, an edit box reached by Tab has its text selected, so typing replaces it.
  if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
}

}  // namespace

bool HandleDialogKey(HWND dialog, const MSG& message) {
  if (!dialog) return false;
  const bool key_down = message.message == WM_KEYDOWN;
  // The characters of the keys handled here would otherwise reach the control as text.
  const bool key_char = message.message == WM_CHAR;
  if (!key_down && !key_char) return false;
  // With the focus on the window itself, Tab goes to its first control (Shift+Tab: its last).
  const HWND control = message.hwnd == dialog ? nullptr : ControlOf(dialog, message.hwnd);
  if (!control && message.hwnd != dialog) return false;
  if ((key_down && message.wParam == VK_TAB) || (key_char && message.wParam == L'\t')) {
    if (key_down) MoveFocus(dialog, control, GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  if (!control || !IsPushButton(control)) return false;
  if ((key_down && message.wParam == VK_RETURN) || (key_char && message.wParam == L'\r')) {
    // What a click on it sends its parent.
    if (key_down) {
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                   reinterpret_cast<LPARAM>(control));
    }
    return true;
  }
  return false;
}

void DispatchWithDialogKeys(HWND dialog, const MSG& message) {
  if (HandleDialogKey(dialog, message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace orvo::ui::win32
