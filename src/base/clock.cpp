#include "base/clock.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace orvo::runtime {

ScaledClock::ScaledClock(double speed) : speed_(speed > 0 ? speed : 1.0), start_(Steady::now()) {}

std::int64_t ScaledClock::NowMs() {
  const auto real = std::chrono::duration<double, std::milli>(Steady::now() - start_).count();
  return static_cast<std::int64_t>(real * speed_);
}

bool ScaledClock::SleepUntil(std::int64_t until_ms, ThreadControl& control) {
  // Very long waits (the no-argument WaitMs) would overflow the steady clock's range.
  constexpr double kMaxRealMs = 1e12;
  const double real_ms = std::min(static_cast<double>(until_ms) / speed_ + 1.0, kMaxRealMs);
  const auto deadline = start_ + std::chrono::duration_cast<Steady::duration>(
                                     std::chrono::duration<double, std::milli>(real_ms));
  std::unique_lock lock(control.mutex);
  while (!control.end_requested() && NowMs() < until_ms) {
    control.cv.wait_until(lock, deadline);
  }
  return !control.end_requested();
}

ManualClock::ManualClock() {
  drivers_.insert(std::this_thread::get_id());
}

std::int64_t ManualClock::NowMs() {
  return now_.load(std::memory_order_acquire);
}

bool ManualClock::IsDriver() {
  base::MutexLock lock(mutex_);
  return drivers_.count(std::this_thread::get_id()) > 0;
}

void ManualClock::DriveFromThisThread() {
  base::MutexLock lock(mutex_);
  drivers_.insert(std::this_thread::get_id());
}

void ManualClock::StopDrivingFromThisThread() {
  base::MutexLock lock(mutex_);
  drivers_.erase(std::this_thread::get_id());
}

void ManualClock::SetAdvanceListener(std::function<void(std::int64_t)> listener) {
  base::MutexLock lock(mutex_);
  listener_ = std::move(listener);
}

std::size_t ManualClock::SleepingThreads() {
  base::MutexLock lock(mutex_);
  return sleepers_.size();
}

std::size_t ManualClock::WaitingThreads() {
  base::MutexLock lock(mutex_);
  const std::int64_t now = NowMs();
  return static_cast<std::size_t>(
      std::count_if(sleepers_.begin(), sleepers_.end(), [now](const auto& sleeper) {
        return sleeper.second > now && !sleeper.first->end_requested();
      }));
}

void ManualClock::MoveTo(std::int64_t ms) {
  std::function<void(std::int64_t)> listener;
  {
    base::MutexLock lock(mutex_);
    if (ms <= now_.load(std::memory_order_relaxed)) return;
    now_.store(ms, std::memory_order_release);
    for (const auto& sleeper : sleepers_) sleeper.first->Wake();
    listener = listener_;
  }
  if (listener) listener(ms);
}

void ManualClock::Advance(std::int64_t ms) {
  MoveTo(NowMs() + ms);
}
void ManualClock::AdvanceTo(std::int64_t ms) {
  MoveTo(ms);
}

bool ManualClock::SleepUntil(std::int64_t until_ms, ThreadControl& control) {
  if (control.end_requested()) return false;
  if (IsDriver()) {
    MoveTo(until_ms);
    return true;
  }
  {
    base::MutexLock lock(mutex_);
    if (NowMs() >= until_ms) return true;
    sleepers_.emplace(&control, until_ms);
  }
  {
    std::unique_lock lock(control.mutex);
    control.cv.wait(lock, [&] { return control.end_requested() || NowMs() >= until_ms; });
  }
  {
    base::MutexLock lock(mutex_);
    sleepers_.erase(&control);
  }
  return !control.end_requested();
}

namespace {
std::atomic<Clock*> installed{nullptr};

Clock& RealClock() {
  static ScaledClock real(1.0);
  return real;
}
}  // namespace

Clock& CurrentClock() {
  Clock* clock = installed.load(std::memory_order_acquire);
  return clock != nullptr ? *clock : RealClock();
}

void InstallClock(Clock* clock) {
  installed.store(clock, std::memory_order_release);
}

std::uint32_t TickCount() {
  return static_cast<std::uint32_t>(CurrentClock().NowMs());
}

}  // namespace orvo::runtime
