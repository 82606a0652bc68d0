#include "ui/console/console_loop.h"

#include <algorithm>
#include <chrono>

#include "base/thread_control.h"

namespace orvo::console {

namespace {
// Heap order: the earliest due time, then the earliest queued, on top.
bool Later(std::int64_t a_due, std::uint64_t a_order, std::int64_t b_due, std::uint64_t b_order) {
  return a_due != b_due ? a_due > b_due : a_order > b_order;
}
}  // namespace

ConsoleLoop::ConsoleLoop(runtime::Clock& clock, double speed)
    : clock_(clock), speed_(speed > 0 ? speed : 1.0) {}

void ConsoleLoop::Schedule(std::int64_t due_ms, std::function<void()> action) {
  std::lock_guard lock(mutex_);
  events_.push_back({due_ms, next_order_++, std::move(action)});
  std::push_heap(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
    return Later(a.due_ms, a.order, b.due_ms, b.order);
  });
}

std::size_t ConsoleLoop::PendingCount() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

void ConsoleLoop::RunDueEvents() {
  while (true) {
    std::function<void()> action;
    {
      std::lock_guard lock(mutex_);
      if (events_.empty() || events_.front().due_ms > clock_.NowMs()) return;
      std::pop_heap(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
        return Later(a.due_ms, a.order, b.due_ms, b.order);
      });
      action = std::move(events_.back().action);
      events_.pop_back();
    }
    action();
  }
}

std::int64_t ConsoleLoop::NextWake(std::int64_t limit) const {
  std::lock_guard lock(mutex_);
  return events_.empty() ? limit : std::min(limit, events_.front().due_ms);
}

void ConsoleLoop::SleepUntil(std::int64_t until_ms) {
  // Only the UI thread queues events, so nothing can become due earlier meanwhile.
  clock_.SleepUntil(until_ms, runtime::CurrentThread());
}

std::uint64_t ConsoleLoop::Notifications() const {
  std::lock_guard lock(mutex_);
  return notifications_;
}

void ConsoleLoop::SleepUntilNotified(std::int64_t until_ms, std::uint64_t seen) {
  const std::int64_t ahead = until_ms - clock_.NowMs();
  if (ahead <= 0) return;
  const auto real = std::chrono::duration<double, std::milli>(static_cast<double>(ahead) / speed_);
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::min(real, std::chrono::duration<double, std::milli>(1e9)));
  std::unique_lock lock(mutex_);
  changed_.wait_until(lock, deadline, [&] { return notifications_ != seen; });
}

void ConsoleLoop::WaitDispatching(std::int64_t ms) {
  const std::int64_t now = clock_.NowMs();
  const std::int64_t end = ms > runtime::kForeverMs - now ? runtime::kForeverMs : now + ms;
  while (true) {
    RunDueEvents();
    if (clock_.NowMs() >= end) return;
    SleepUntil(NextWake(end));
  }
}

bool ConsoleLoop::WaitUntil(const std::function<bool()>& done, std::int64_t deadline_ms) {
  while (true) {
    RunDueEvents();
    // Counted before the test: a change that lands between the test and the sleep ends the
    // sleep at once instead of being slept through.
    const std::uint64_t seen = Notifications();
    if (done()) return true;
    if (clock_.NowMs() >= deadline_ms) return false;
    SleepUntilNotified(NextWake(deadline_ms), seen);
  }
}

void ConsoleLoop::Notify() {
  {
    std::lock_guard lock(mutex_);
    ++notifications_;
  }
  changed_.notify_all();
}

}  // namespace orvo::console
