#include "runtime/thread.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <system_error>
#include <thread>

namespace orvo::runtime {

namespace {

// How many threads run. Never destroyed: detached threads may still be ending while the process
// exits, and must not find it gone.
struct RunningCount {
  std::mutex mutex;
  std::condition_variable cv;
  int running = 0;
};

RunningCount& Running() {
  static RunningCount* count = new RunningCount;
  return *count;
}

void CountStart() {
  std::lock_guard lock(Running().mutex);
  ++Running().running;
}

void CountEnd() {
  RunningCount& count = Running();
  std::lock_guard lock(count.mutex);
  --count.running;
  // Notified under the lock, so a waiter cannot return (and its process end) while the
  // notification is still being delivered.
  count.cv.notify_all();
}

}  // namespace

bool ThreadHandle::ForceEnd() {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  control_.RequestEnd();
  return true;
}

void ThreadHandle::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
}

bool ThreadHandle::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

bool ThreadHandle::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void ThreadHandle::WaitUntilFinished() {
  std::unique_lock lock(mutex_);
  finished_cv_.wait(lock, [&] { return finished_; });
}

void ThreadHandle::MarkFinished() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  finished_cv_.notify_all();
}

ThreadHandlePtr StartThread(std::function<void(int)> routine, int slot) {
  ThreadHandlePtr handle(new ThreadHandle(slot));
  CountStart();
  auto entry = [handle, routine = std::move(routine), slot] {
    AttachCurrentThread(&handle->control_);
    try {
      routine(slot);
    } catch (const ForcedEnd&) {
      // Force-ended: nothing more to do.
    } catch (const std::exception& e) {
      std::fprintf(stderr, "worker of slot %d ended by an error: %s\n", slot, e.what());
    } catch (...) {
      std::fprintf(stderr, "worker of slot %d ended by an unknown error\n", slot);
    }
    AttachCurrentThread(nullptr);
    handle->MarkFinished();
    CountEnd();
  };
  try {
    std::thread(std::move(entry)).detach();
  } catch (const std::system_error&) {
    // No thread could be made: the handle stays, as a finished thread's would.
    handle->MarkFinished();
    CountEnd();
  }
  return handle;
}

int RunningThreads() {
  std::lock_guard lock(Running().mutex);
  return Running().running;
}

bool WaitUntilNoThreadsRun(int timeout_ms) {
  RunningCount& count = Running();
  std::unique_lock lock(count.mutex);
  return count.cv.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                           [&] { return count.running == 0; });
}

void ThreadList::Clear() {
  std::lock_guard lock(mutex_);
  handles_.clear();
}

void ThreadList::Append(ThreadHandlePtr handle) {
  std::lock_guard lock(mutex_);
  handles_.push_back(std::move(handle));
}

std::size_t ThreadList::Count() const {
  std::lock_guard lock(mutex_);
  return handles_.size();
}

ThreadHandlePtr ThreadList::At(std::size_t index) const {
  std::lock_guard lock(mutex_);
  return index < handles_.size() ? handles_[index] : nullptr;
}

std::vector<ThreadHandlePtr> ThreadList::Snapshot() const {
  std::lock_guard lock(mutex_);
  return handles_;
}

}  // namespace orvo::runtime
