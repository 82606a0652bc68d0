#pragma once
// Real time multiplied by a speed factor, for builds whose image searches are many times slower
// than the shipped build's (the sanitizer builds, above all on a busy machine). On a plain scaled
// clock a simulated game runs on while a slow search of a worker that watches it goes on, and
// then sees the worker take seconds of game time for what takes milliseconds on a player's
// machine. This clock lets a computation (a search) take at most `cap_ms` of game time: while the
// oldest running computation has lasted longer, game time stands still, and it runs on from there
// when that computation ends. Waits and the game's timers keep their game-time meaning; only the
// cost of a search is bounded, as it is on a fast machine.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "base/clock.h"
#include "base/mutex.h"
#include "base/thread_control.h"

namespace orvo::runtime {

class ComputationCappedClock : public Clock {
 public:
  // `real_ms`: real milliseconds from any start (the steady clock when empty). Waits always
  // sleep on the steady clock, so a test that passes its own real time only looks at NowMs.
  ComputationCappedClock(double speed, std::int64_t cap_ms, std::function<double()> real_ms = {});

  std::int64_t NowMs() override EXCLUDES(mutex_);
  bool SleepUntil(std::int64_t until_ms, ThreadControl& control) override EXCLUDES(mutex_);
  std::uint64_t BeginComputation() override EXCLUDES(mutex_);
  void EndComputation(std::uint64_t id) override EXCLUDES(mutex_);
  // How many threads are sleeping on this clock (tests wait for one to be inside its wait).
  std::size_t SleepingThreads() EXCLUDES(mutex_);

 private:
  using Steady = std::chrono::steady_clock;

  double RealMs() const;
  // Game time now. Game time runs as base_game_ + speed × (real − base_real_) up to the limit of
  // the oldest running computation; reaching it moves the base there, so that time goes on from
  // the limit, not from where it would have been, once that computation ends.
  double NowLocked() REQUIRES(mutex_);
  // Where game time stands still while the running computations last (none: no limit).
  bool Held(double now) const REQUIRES(mutex_);

  const double speed_;
  const double cap_ms_;
  const std::function<double()> real_ms_;
  const Steady::time_point start_;

  base::Mutex mutex_;
  double base_game_ GUARDED_BY(mutex_) = 0;
  double base_real_ GUARDED_BY(mutex_) = 0;
  // The running computations and the game time each began at.
  std::map<std::uint64_t, double> computations_ GUARDED_BY(mutex_);
  std::uint64_t next_id_ GUARDED_BY(mutex_) = 1;
  // Threads sleeping in SleepUntil, woken when a computation ends (time may run on then).
  std::set<ThreadControl*> sleepers_ GUARDED_BY(mutex_);
  // How many computations have ended; a sleeper waits for it to change (read without the lock,
  // under the sleeper's own).
  std::atomic<std::uint64_t> ended_{0};
};

}  // namespace orvo::runtime
