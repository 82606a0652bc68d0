#pragma once
// Cooperative forced ending. Ending a thread from outside (TerminateThread) can leave a lock or
// the automation component in a broken state and hang the process, so a force-ended thread is
// only marked and woken: it unwinds with ForcedEnd at its next WaitMs or plugin call, releasing
// every lock on the way. Only a thread's entry catches ForcedEnd.

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace orvo::runtime {

// Deliberately not a std::exception, so that handlers of ordinary errors never swallow it.
struct ForcedEnd {};

class ThreadControl {
 public:
  // Marks the thread as force-ended and wakes it if it is sleeping.
  void RequestEnd();
  bool end_requested() const { return end_requested_.load(std::memory_order_acquire); }

  // Wakes the thread's current sleep without ending it (used when a clock's time moves).
  void Wake();

  // Sleeping on this thread's behalf: a clock waits on `cv` under `mutex` and re-checks its own
  // condition and end_requested() whenever it is woken.
  std::mutex mutex;
  std::condition_variable cv;

 private:
  std::atomic<bool> end_requested_{false};
};

// The calling thread's control block. Threads started by StartThread share theirs with their
// handle; any other thread gets one of its own on first use.
ThreadControl& CurrentThread();
// Installs `control` as the calling thread's control block (StartThread's entry does this).
void AttachCurrentThread(ThreadControl* control);

// Throws ForcedEnd when the calling thread has been force-ended, unless a ForcedEndPaused lives
// on the thread.
void CheckForcedEnd();

// While one lives on a thread, CheckForcedEnd does not throw there: the clean-up that runs while
// a force-ended thread unwinds (releasing a key it held down) can still make its plugin calls.
// Only for such clean-ups, which never wait.
class ForcedEndPaused {
 public:
  ForcedEndPaused();
  ~ForcedEndPaused();
  ForcedEndPaused(const ForcedEndPaused&) = delete;
  ForcedEndPaused& operator=(const ForcedEndPaused&) = delete;
};

}  // namespace orvo::runtime
