#include "ui/win32/message_loop_wait.h"

#include "platform/win32/handles.h"
#include "ui/win32/dialog_keys.h"

namespace orvo::ui::win32 {

namespace {

using platform::win32::UniqueHandle;

// Keyboard, mouse, posted, timer, paint, sent and hot-key messages: QS_KEY | QS_MOUSEMOVE |
// QS_MOUSEBUTTON | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_SENDMESSAGE | QS_HOTKEY.
constexpr DWORD kWakeMask = 255;

// Dispatches every message now in the queue, up to a quit request, which it takes out and
// returns instead of acting on it.
std::optional<WPARAM> DispatchPending(HWND dialog) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) return message.wParam;
    DispatchWithDialogKeys(dialog, message);
  }
  return std::nullopt;
}

}  // namespace

void MessageLoopWait::WaitDispatching(std::int64_t ms) {
  if (quit_) {
    // The window is gone; the handler is on its way out. Waiting would hold the process.
    if (GetTickCount64() - quit_at_ > closing_grace_ms_) ExitProcess(static_cast<UINT>(*quit_));
    return;
  }
  // Relative due times are negative counts of 100-nanosecond units.
  LARGE_INTEGER due;
  due.QuadPart = ms > 0 ? -ms * 10000 : 0;
  UniqueHandle timer(CreateWaitableTimerW(nullptr, /*manual reset*/ FALSE, nullptr));
  if (!timer || !SetWaitableTimer(timer.get(), &due, 0, nullptr, nullptr, FALSE)) return;
  HANDLE handles[] = {timer.get()};
  for (;;) {
    // Messages already in the queue count too: without MWMO_INPUTAVAILABLE only those that came
    // after the queue was last looked at wake the wait, and a stop clicked while the handler's
    // own message was being taken out would wait for the next message to come.
    const DWORD woke =
        MsgWaitForMultipleObjectsEx(1, handles, INFINITE, kWakeMask, MWMO_INPUTAVAILABLE);
    if (woke != WAIT_OBJECT_0 + 1) break;  // the timer, or a failed wait
    if (const std::optional<WPARAM> quit = DispatchPending(dialog_)) {
      quit_ = quit;
      quit_at_ = GetTickCount64();
      PostQuitMessage(static_cast<int>(*quit));
      return;
    }
  }
}

}  // namespace orvo::ui::win32
