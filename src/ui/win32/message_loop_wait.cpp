#include "ui/win32/message_loop_wait.h"

#include <windows.h>

#include <optional>

#include "platform/win32/handles.h"

namespace orvo::ui::win32 {

namespace {

using platform::win32::UniqueHandle;

// Keyboard, mouse, posted, timer, paint, sent and hot-key messages: QS_KEY | QS_MOUSEMOVE |
// QS_MOUSEBUTTON | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_SENDMESSAGE | QS_HOTKEY.
constexpr DWORD kWakeMask = 255;

// Dispatches every message now in the queue; remembers a quit request instead of acting on it.
void DispatchPending(std::optional<WPARAM>& quit) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit = message.wParam;
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

void MessageLoopWait::WaitDispatching(std::int64_t ms) {
  // Relative due times are negative counts of 100-nanosecond units.
  LARGE_INTEGER due;
  due.QuadPart = ms > 0 ? -ms * 10000 : 0;
  UniqueHandle timer(CreateWaitableTimerW(nullptr, /*manual reset*/ FALSE, nullptr));
  if (!timer || !SetWaitableTimer(timer.get(), &due, 0, nullptr, nullptr, FALSE)) return;
  HANDLE handles[] = {timer.get()};
  std::optional<WPARAM> quit;
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(1, handles, FALSE, INFINITE, kWakeMask);
    if (woke != WAIT_OBJECT_0 + 1) break;  // the timer, or a failed wait
    DispatchPending(quit);
  }
  if (quit) PostQuitMessage(static_cast<int>(*quit));
}

}  // namespace orvo::ui::win32
