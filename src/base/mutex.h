#pragma once
// A mutex that clang's thread-safety analysis understands (-Wthread-safety, the linux-clang
// preset): members marked GUARDED_BY(mutex_) may only be touched while it is held, functions
// marked REQUIRES(mutex_) only be called with it held. Other compilers see a plain std::mutex.
//
//   mutable base::Mutex mutex_;
//   std::vector<Row> rows_ GUARDED_BY(mutex_);
//   …
//   base::MutexLock lock(mutex_);

#include <mutex>

#if defined(__clang__)
#define ORVO_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define ORVO_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) ORVO_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY ORVO_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) ORVO_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) ORVO_THREAD_ANNOTATION(pt_guarded_by(x))
#define REQUIRES(...) ORVO_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) ORVO_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) ORVO_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) ORVO_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define EXCLUDES(...) ORVO_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define RETURN_CAPABILITY(x) ORVO_THREAD_ANNOTATION(lock_returned(x))
#define NO_THREAD_SAFETY_ANALYSIS ORVO_THREAD_ANNOTATION(no_thread_safety_analysis)

namespace orvo::base {

class CAPABILITY("mutex") Mutex {
 public:
  void lock() ACQUIRE() { mutex_.lock(); }
  void unlock() RELEASE() { mutex_.unlock(); }
  bool try_lock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }
  // For std::condition_variable waits (std::unique_lock<std::mutex>), which the analysis does
  // not follow: the caller holds this mutex around the wait.
  std::mutex& native() { return mutex_; }

 private:
  std::mutex mutex_;
};

// Holds a Mutex for its scope.
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
  ~MutexLock() RELEASE() { mutex_.unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

}  // namespace orvo::base
