#pragma once
// Work for the UI thread, handed over from any thread without waiting: functions are queued and
// one message is posted to a window, whose handler drains the queue on the UI thread. Only the
// first function of an empty queue posts, so a burst of changes costs one message.

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

namespace orvo::ui::win32 {

// The message the queue posts to its window.
inline constexpr UINT kDrainQueueMessage = WM_APP + 0x40;

class UiQueue {
 public:
  // The window whose thread runs the functions; nullptr drops further work (window gone).
  void SetWindow(HWND window);
  // Queues `work` for the UI thread; returns at once.
  void Post(std::function<void()> work);
  // Runs every queued function, in order (on the UI thread, from kDrainQueueMessage).
  void Drain();

 private:
  std::mutex mutex_;
  HWND window_ = nullptr;
  std::deque<std::function<void()>> queue_;
};

}  // namespace orvo::ui::win32
