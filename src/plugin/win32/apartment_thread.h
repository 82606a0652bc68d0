#pragma once
// A thread with its own single-threaded COM apartment that runs jobs for other threads, one at a
// time, and pumps its messages while idle.
//
// Why: a component registered for the apartment model may only be called on the thread that
// created it, and must have its messages pumped there. Each ComPlugin instance owns one such
// thread and makes and calls its object only there, so:
//  - calls from many workers on one instance are serialised (no race inside the component);
//  - different instances run in parallel on their own threads (no global bottleneck, as a
//    single host apartment would be);
//  - no interface pointer ever crosses an apartment, so nothing needs COM marshalling and no
//    call depends on the UI thread pumping messages (no deadlock while the UI thread waits);
//  - callers need no COM set-up of their own: a worker is a plain thread.
// A caller waiting for its job still lets messages sent to its own windows through, so even a
// component that sends a message to a caller's window cannot deadlock it.

#include <windows.h>

#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/win32/handles.h"

namespace orvo::plugin::win32 {

class ApartmentThread {
 public:
  // Starts the thread and initialises COM on it (apartment threaded).
  ApartmentThread();
  // Runs the jobs still queued, then uninitialises COM and ends the thread.
  ~ApartmentThread();
  ApartmentThread(const ApartmentThread&) = delete;
  ApartmentThread& operator=(const ApartmentThread&) = delete;

  // Runs `job` on the apartment's thread and returns when it is done; an exception thrown by
  // the job is thrown again here. Called on the apartment's own thread, runs it directly.
  void Run(const std::function<void()>& job);

  // Whether COM could be initialised on the thread (jobs run either way).
  bool com_ready() const { return com_ready_; }

 private:
  struct Job {
    const std::function<void()>* work;
    HANDLE done;
    std::exception_ptr error;
  };
  void Main();
  void RunQueuedJobs();

  std::mutex mutex_;
  std::deque<Job*> queue_;
  bool stopping_ = false;
  platform::win32::UniqueHandle wake_;  // auto-reset: set when a job is queued or on stop
  platform::win32::UniqueHandle ready_;  // set once COM is initialised on the thread
  bool com_ready_ = false;
  std::thread thread_;
};

}  // namespace orvo::plugin::win32
