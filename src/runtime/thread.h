#pragma once
// Worker threads. StartThread starts a detached thread and returns a handle to it; no thread is
// ever joined. A handle can force-end its thread (cooperatively, see thread_control.h) until it
// is closed; a closed handle does nothing, so a second stop never acts on a stale entry.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "base/mutex.h"
#include "base/thread_control.h"

namespace orvo::runtime {

class ThreadHandle {
 public:
  // Asks the thread to end (exit code −1): it unwinds at its next wait or plugin call. Does
  // nothing once the handle is closed. Returns whether the request was made.
  bool ForceEnd();
  void Close();
  bool closed() const;
  bool finished() const;
  // Neither finished nor closed: a thread a stop can still end.
  bool reachable() const { return !finished() && !closed(); }
  int slot() const { return slot_; }
  // For tests and benchmarks only: blocks until the thread has ended.
  void WaitUntilFinished();

 private:
  friend std::shared_ptr<ThreadHandle> StartThread(std::function<void(int)>, int);
  explicit ThreadHandle(int slot) : slot_(slot) {}
  void MarkFinished();

  const int slot_;
  ThreadControl control_;
  mutable std::mutex mutex_;
  std::condition_variable finished_cv_;
  bool closed_ = false;
  bool finished_ = false;
};

using ThreadHandlePtr = std::shared_ptr<ThreadHandle>;

// Starts routine(slot) on a new thread at once. ForcedEnd ends the thread quietly; any other
// exception ends that thread alone, and the process keeps running.
ThreadHandlePtr StartThread(std::function<void(int)> routine, int slot);

// How many threads started by StartThread are still running.
int RunningThreads();
// For tests and benchmarks only: blocks (in real time) until no thread started by StartThread
// runs, or until `timeout_ms` real milliseconds have passed; returns whether none runs.
bool WaitUntilNoThreadsRun(int timeout_ms);

// A list of thread handles shared between threads (WorkerThreads, SecondaryThreads): appends from
// several threads are serialised, and readers take a copy.
class ThreadList {
 public:
  void Clear();
  void Append(ThreadHandlePtr handle);
  std::size_t Count() const;
  // The i-th handle (0-based), or nullptr past the end.
  ThreadHandlePtr At(std::size_t index) const;
  std::vector<ThreadHandlePtr> Snapshot() const;
  // Empties the list. The reachable handles go to `dropped`, whose handles that are no longer
  // reachable leave it: it holds what a stop must still reach. Lock order: `dropped`, then this
  // list.
  void DropInto(ThreadList& dropped);

 private:
  mutable base::Mutex mutex_;
  std::vector<ThreadHandlePtr> handles_ GUARDED_BY(mutex_);
};

// Starts routine(slot) on a new thread and appends its handle to `list`; the routine runs only
// once its handle is in the list, so a routine that counts the list's workers counts itself.
ThreadHandlePtr StartRecorded(ThreadList& list, std::function<void(int)> routine, int slot);

}  // namespace orvo::runtime
