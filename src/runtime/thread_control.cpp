#include "runtime/thread_control.h"

namespace orvo::runtime {

namespace {
thread_local ThreadControl* attached = nullptr;
}

void ThreadControl::RequestEnd() {
  {
    std::lock_guard lock(mutex);
    end_requested_.store(true, std::memory_order_release);
  }
  cv.notify_all();
}

void ThreadControl::Wake() {
  { std::lock_guard lock(mutex); }
  cv.notify_all();
}

ThreadControl& CurrentThread() {
  if (attached == nullptr) {
    thread_local ThreadControl own;
    attached = &own;
  }
  return *attached;
}

void AttachCurrentThread(ThreadControl* control) { attached = control; }

void CheckForcedEnd() {
  if (CurrentThread().end_requested()) throw ForcedEnd{};
}

}  // namespace orvo::runtime
