#include "runtime/thread.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <thread>

namespace orvo::runtime {

namespace {
std::atomic<int> running{0};
}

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
  running.fetch_add(1);
  std::thread([handle, routine = std::move(routine), slot] {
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
    running.fetch_sub(1);
  }).detach();
  return handle;
}

int RunningThreads() { return running.load(); }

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
