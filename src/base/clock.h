#pragma once
// Game time. Every wait of Orvo sleeps on the process's Clock: real time, real time scaled by a
// speed factor (demos, end-to-end tests), or manual (unit tests, where a wait on the driving
// thread advances time at once).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "base/mutex.h"
#include "base/thread_control.h"

namespace orvo::runtime {

class Clock {
 public:
  virtual ~Clock() = default;
  // Game milliseconds since the clock started.
  virtual std::int64_t NowMs() = 0;
  // Sleeps until NowMs() >= until_ms or until `control` is asked to end. Returns false when it
  // woke for an end.
  virtual bool SleepUntil(std::int64_t until_ms, ThreadControl& control) = 0;

  // Marks the start and the end of a stretch of pure computation (an image search) that a clock
  // may count as taking little game time, however slow the machine. The stretch must never wait
  // on the clock. Most clocks ignore it.
  virtual std::uint64_t BeginComputation() { return 0; }
  virtual void EndComputation(std::uint64_t /*id*/) {}
};

// A computation on `clock` for its scope (see Clock::BeginComputation).
class ComputationOnClock {
 public:
  explicit ComputationOnClock(Clock& clock) : clock_(clock), id_(clock.BeginComputation()) {}
  ~ComputationOnClock() { clock_.EndComputation(id_); }
  ComputationOnClock(const ComputationOnClock&) = delete;
  ComputationOnClock& operator=(const ComputationOnClock&) = delete;

 private:
  Clock& clock_;
  const std::uint64_t id_;
};

// Real time multiplied by `speed` (1 = real time, 10 = ten times faster).
class ScaledClock : public Clock {
 public:
  explicit ScaledClock(double speed = 1.0);
  std::int64_t NowMs() override;
  bool SleepUntil(std::int64_t until_ms, ThreadControl& control) override;
  double speed() const { return speed_; }

 private:
  using Steady = std::chrono::steady_clock;
  const double speed_;
  const Steady::time_point start_;
};

// Time moves only when told. A wait on a driving thread (by default the thread that made the
// clock) moves time to its end at once; a wait on any other thread sleeps until Advance or
// another driving wait has moved time far enough.
class ManualClock : public Clock {
 public:
  ManualClock();
  std::int64_t NowMs() override;
  bool SleepUntil(std::int64_t until_ms, ThreadControl& control) override;

  void Advance(std::int64_t ms);
  void AdvanceTo(std::int64_t ms);
  // Adds the calling thread to the driving threads.
  void DriveFromThisThread();
  // Stops the calling thread from driving (its waits then sleep like any other thread's).
  void StopDrivingFromThisThread();
  // Called after every move of time with the new time, on the thread that moved it and outside
  // the clock's lock (a scene applies its timed changes here). nullptr removes it.
  void SetAdvanceListener(std::function<void(std::int64_t)> listener);
  // How many threads are sleeping on this clock (tests wait for a worker to be inside a wait).
  std::size_t SleepingThreads();
  // How many of them still wait for a time to come: a sleeper whose time has come (or whose end
  // was asked for) but that has not run on yet is not counted. Tests that move time in steps
  // beside several threads wait until this equals the running threads before the next step.
  std::size_t WaitingThreads() EXCLUDES(mutex_);

 private:
  bool IsDriver() EXCLUDES(mutex_);
  void MoveTo(std::int64_t ms) EXCLUDES(mutex_);

  // Guards the sets and the listener, and serialises moves of time. Sleepers are woken while
  // it is held, so a sleeper that has left SleepUntil (and may have ended with its thread) is
  // never touched; a sleeper's wait condition reads `now_` without it.
  base::Mutex mutex_;
  std::atomic<std::int64_t> now_{0};
  std::set<std::thread::id> drivers_ GUARDED_BY(mutex_);
  // The sleepers, and the time each one waits for.
  std::map<ThreadControl*, std::int64_t> sleepers_ GUARDED_BY(mutex_);
  std::function<void(std::int64_t)> listener_ GUARDED_BY(mutex_);
};

// The process's clock (a real-time ScaledClock until one is installed). The installed clock must
// outlive every thread that waits on it.
Clock& CurrentClock();
void InstallClock(Clock* clock);  // nullptr restores real time

// The system tick count in game milliseconds, as a 32-bit number that wraps.
std::uint32_t TickCount();

}  // namespace orvo::runtime
