#include "runtime/thread.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#endif

namespace orvo::runtime {

namespace {

#ifdef _WIN32
unsigned __stdcall RunOwnedEntry(void* argument) {
  std::unique_ptr<std::function<void()>> entry(static_cast<std::function<void()>*>(argument));
  (*entry)();
  return 0;
}
#endif

// Starts `entry` on a thread of its own that nobody joins; throws std::system_error when no
// thread can be made.
void StartDetached(std::function<void()> entry) {
#ifdef _WIN32
  // Not std::thread + detach: winpthreads' pthread_detach can race with the new thread's start
  // and hand it a null argument (seen with many threads started at once). A CRT thread whose
  // handle is closed at once is detached from birth.
  auto owned = std::make_unique<std::function<void()>>(std::move(entry));
  const std::uintptr_t handle = _beginthreadex(nullptr, 0, RunOwnedEntry, owned.get(), 0, nullptr);
  if (handle == 0) throw std::system_error(errno, std::generic_category(), "_beginthreadex");
  owned.release();  // the new thread owns it now
  CloseHandle(reinterpret_cast<HANDLE>(handle));
#else
  std::thread(std::move(entry)).detach();
#endif
}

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
    StartDetached(std::move(entry));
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
  base::MutexLock lock(mutex_);
  handles_.clear();
}

void ThreadList::DropInto(ThreadList& dropped) {
  const auto reachable = [](const ThreadHandlePtr& h) { return h && h->reachable(); };
  // Under both locks, so that a reader that takes this list and then `dropped` sees every handle
  // in one of them (the stop thread does).
  base::MutexLock dropped_lock(dropped.mutex_);
  base::MutexLock lock(mutex_);
  std::erase_if(dropped.handles_, [&](const ThreadHandlePtr& h) { return !reachable(h); });
  for (ThreadHandlePtr& handle : handles_)
    if (reachable(handle)) dropped.handles_.push_back(std::move(handle));
  handles_.clear();
}

void ThreadList::Append(ThreadHandlePtr handle) {
  base::MutexLock lock(mutex_);
  handles_.push_back(std::move(handle));
}

std::size_t ThreadList::Count() const {
  base::MutexLock lock(mutex_);
  return handles_.size();
}

ThreadHandlePtr ThreadList::At(std::size_t index) const {
  base::MutexLock lock(mutex_);
  return index < handles_.size() ? handles_[index] : nullptr;
}

std::vector<ThreadHandlePtr> ThreadList::Snapshot() const {
  base::MutexLock lock(mutex_);
  return handles_;
}

ThreadHandlePtr StartRecorded(ThreadList& list, std::function<void(int)> routine, int slot) {
  auto recorded = std::make_shared<std::promise<void>>();
  std::shared_future<void> ready = recorded->get_future().share();
  ThreadHandlePtr handle = StartThread(
      [routine = std::move(routine), ready](int number) {
        ready.wait();
        routine(number);
      },
      slot);
  list.Append(handle);
  recorded->set_value();
  return handle;
}

}  // namespace orvo::runtime
