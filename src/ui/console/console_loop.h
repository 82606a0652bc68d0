#pragma once
// The console's UI-thread event loop. Its events are the script's `after` commands, each due at
// a game time; they run on the UI thread in due order, also nested inside a running handler's
// WaitMs, exactly as a click on the window runs nested inside a wait.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "base/clock.h"
#include "runtime/wait.h"

namespace orvo::console {

class ConsoleLoop : public runtime::UiLoop {
 public:
  // `speed`: game milliseconds per real millisecond of `clock` (its ScaledClock factor), used
  // to sleep in real time until the next game-time event.
  ConsoleLoop(runtime::Clock& clock, double speed);

  // WaitMs on the UI thread: runs due events until `ms` game milliseconds have passed.
  void WaitDispatching(std::int64_t ms) override;

  // Queues `action` to run on the UI thread at game time `due_ms` (after those queued earlier
  // for the same time).
  void Schedule(std::int64_t due_ms, std::function<void()> action);
  std::size_t PendingCount() const;

  // Waits, running due events, until `done()` holds (true) or game time reaches `deadline_ms`
  // (false). `done` is tested after every event and whenever Notify is called.
  bool WaitUntil(const std::function<bool()>& done, std::int64_t deadline_ms);

  // Something `WaitUntil` may be waiting for has changed (any thread).
  void Notify();

  runtime::Clock& clock() { return clock_; }

 private:
  struct Event {
    std::int64_t due_ms;
    std::uint64_t order;
    std::function<void()> action;
  };
  // Runs every event that is due now, earliest first; events may queue or wait themselves.
  void RunDueEvents();
  // The due time of the earliest event, or `limit` when none is earlier.
  std::int64_t NextWake(std::int64_t limit) const;
  // Sleeps until game time `until_ms`.
  void SleepUntil(std::int64_t until_ms);
  // How often Notify has been called so far.
  std::uint64_t Notifications() const;
  // Sleeps until game time `until_ms`, or until Notify has been called more than `seen` times.
  void SleepUntilNotified(std::int64_t until_ms, std::uint64_t seen);

  runtime::Clock& clock_;
  const double speed_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t notifications_ = 0;
  std::uint64_t next_order_ = 0;
  std::vector<Event> events_;  // a heap, earliest (due, order) on top
};

}  // namespace orvo::console
