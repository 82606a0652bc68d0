#include "ui/win32/ui_queue.h"

namespace orvo::ui::win32 {

void UiQueue::SetWindow(HWND window) {
  std::lock_guard lock(mutex_);
  window_ = window;
  if (!window_) queue_.clear();
}

void UiQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (!window_) return;
  queue_.push_back(std::move(work));
  if (queue_.size() == 1) PostMessageW(window_, kDrainQueueMessage, 0, 0);
}

void UiQueue::Drain() {
  for (;;) {
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return;
      batch.swap(queue_);
    }
    for (auto& work : batch) work();
  }
}

}  // namespace orvo::ui::win32
