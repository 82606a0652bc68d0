#include "base/thread_control.h"

#include <new>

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
    // Made in place and never destroyed: under mingw a thread_local with a destructor corrupts
    // the heap when its thread ends (seen as torn strings in other threads). Only threads not
    // started by StartThread get one (the UI thread, which lives to the end, and tests' threads);
    // what its condition variable holds is left to the process's end.
    alignas(ThreadControl) thread_local unsigned char own[sizeof(ThreadControl)];
    attached = new (own) ThreadControl;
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
