#include "base/thread_control.h"

namespace orvo::runtime {

namespace {
thread_local ThreadControl* attached = nullptr;
thread_local int end_checks_paused = 0;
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
  if (end_checks_paused == 0 && CurrentThread().end_requested()) throw ForcedEnd{};
}

ForcedEndPaused::ForcedEndPaused() { ++end_checks_paused; }
ForcedEndPaused::~ForcedEndPaused() { --end_checks_paused; }

}  // namespace orvo::runtime
