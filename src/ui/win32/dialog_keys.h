#pragma once
// The main window is an ordinary window, not a dialog, so the keys a dialog understands are
// handled here before a message is translated: Tab and Shift+Tab move the focus to the next or
// previous control that takes it (an edit box then has its whole text selected), and Enter
// presses the focused push button. Both message loops of the UI thread (the outer one and the
// one nested in WaitMs) pass every message through DispatchWithDialogKeys.

#include <windows.h>

namespace orvo::ui::win32 {

// Handles `message` when it is one of the dialog keys above for a control of `dialog` (a Tab to
// `dialog` itself goes to its first or last control); false when it is not (or `dialog` is
// null), and the message is left for the caller.
bool HandleDialogKey(HWND dialog, const MSG& message);

// HandleDialogKey, else TranslateMessage and DispatchMessage.
void DispatchWithDialogKeys(HWND dialog, const MSG& message);

}  // namespace orvo::ui::win32
