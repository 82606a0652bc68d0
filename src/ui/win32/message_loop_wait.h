#pragma once
// WaitMs on a Windows UI thread: a one-shot waitable timer, and meanwhile every message of the
// thread is dispatched, so the window's handlers (the stop button above all) run nested inside
// a running handler's wait.

#include <windows.h>

#include <cstdint>
#include <optional>

#include "runtime/wait.h"

namespace orvo::ui::win32 {

class MessageLoopWait final : public runtime::UiLoop {
 public:
  // How long a handler may go on after the window has closed before the process ends without
  // it: one that waits again and again but never tests its stop must not keep a process
  // without a window alive.
  static constexpr ULONGLONG kClosingGraceMs = 500;

  explicit MessageLoopWait(ULONGLONG closing_grace_ms = kClosingGraceMs)
      : closing_grace_ms_(closing_grace_ms) {}

  // Waits `ms` milliseconds on a timer that resets itself, waking for any message of the thread
  // (wake mask 255) and dispatching all pending messages each time (the main window's dialog
  // keys first, dialog_keys.h); the timer is tested first, so a wait of 0 returns at once and
  // leaves queued messages queued.
  //
  // A WM_QUIT (the main window has closed) ends the wait at once and is posted again for the
  // outer message loop; from then on every wait returns at once, and one that comes more than
  // the closing grace after the quit ends the process with the quit's code.
  void WaitDispatching(std::int64_t ms) override;

  // The window whose dialog keys are handled (the main window once it exists; null: none).
  void SetDialogWindow(HWND window) { dialog_ = window; }

 private:
  const ULONGLONG closing_grace_ms_;
  HWND dialog_ = nullptr;
  std::optional<WPARAM> quit_;  // the quit request seen by a nested wait
  ULONGLONG quit_at_ = 0;       // GetTickCount64 when it was seen
};

}  // namespace orvo::ui::win32
