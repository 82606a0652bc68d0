#pragma once
// WaitMs on a Windows UI thread: a one-shot waitable timer, and meanwhile every message of the
// thread is dispatched, so the window's handlers (the stop button above all) run nested inside
// a running handler's wait.

#include "runtime/wait.h"

namespace orvo::ui::win32 {

class MessageLoopWait final : public runtime::UiLoop {
 public:
  // Waits `ms` milliseconds on a timer that resets itself, waking for any message of the thread
  // (wake mask 255) and dispatching all pending messages each time; the timer is tested first,
  // so a wait of 0 returns at once and leaves queued messages queued. A WM_QUIT taken from the
  // queue during the wait is posted again when the wait ends, for the outer message loop.
  void WaitDispatching(std::int64_t ms) override;
};

}  // namespace orvo::ui::win32
