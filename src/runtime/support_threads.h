#pragma once
// The support threads that workers start for their own slot (a revive loop, a key thread, …),
// by slot and kind, so that a worker never starts a second one of a kind while the first still
// runs. The handles themselves also go into WorkerThreads, where the stop button reaches them.

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "base/mutex.h"
#include "runtime/thread.h"

namespace orvo::runtime {

class SupportThreads {
 public:
  // Starts `start()` unless a thread of this slot and kind is still running; records the handle
  // it returns and returns it (nullptr when one still runs). `start` runs under the table's
  // lock, so two workers of one slot never both start one.
  template <typename Start>
  ThreadHandlePtr StartUnlessRunning(int slot, std::string_view kind, Start&& start) {
    base::MutexLock lock(mutex_);
    ThreadHandlePtr& entry = running_[{slot, std::string(kind)}];
    if (entry && !entry->finished()) return nullptr;
    entry = start();
    return entry;
  }

  // Whether a thread of this slot and kind is running.
  bool Running(int slot, std::string_view kind) const;

 private:
  mutable base::Mutex mutex_;
  std::map<std::pair<int, std::string>, ThreadHandlePtr> running_ GUARDED_BY(mutex_);
};

}  // namespace orvo::runtime
