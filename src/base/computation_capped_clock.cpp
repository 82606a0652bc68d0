#include "base/computation_capped_clock.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace orvo::runtime {

ComputationCappedClock::ComputationCappedClock(double speed, std::int64_t cap_ms,
                                               std::function<double()> real_ms)
    : speed_(speed > 0 ? speed : 1.0),
      cap_ms_(static_cast<double>(std::max<std::int64_t>(cap_ms, 1))),
      real_ms_(std::move(real_ms)),
      start_(Steady::now()) {
  base::MutexLock lock(mutex_);
  base_real_ = RealMs();
}

double ComputationCappedClock::RealMs() const {
  if (real_ms_) return real_ms_();
  return std::chrono::duration<double, std::milli>(Steady::now() - start_).count();
}

bool ComputationCappedClock::Held(double now) const {
  if (computations_.empty()) return false;
  const auto oldest = std::min_element(
      computations_.begin(), computations_.end(),
      [](const auto& a, const auto& b) { return a.second < b.second; });
  return now >= oldest->second + cap_ms_;
}

double ComputationCappedClock::NowLocked() {
  const double real = RealMs();
  const double now = base_game_ + speed_ * (real - base_real_);
  if (computations_.empty()) return now;
  double oldest = now;
  for (const auto& computation : computations_) oldest = std::min(oldest, computation.second);
  const double limit = oldest + cap_ms_;
  if (now <= limit) return now;
  // Every running computation began at or after the base, so the limit never lies behind it.
  base_game_ = limit;
  base_real_ = real;
  return limit;
}

std::int64_t ComputationCappedClock::NowMs() {
  base::MutexLock lock(mutex_);
  return static_cast<std::int64_t>(std::floor(NowLocked()));
}

std::uint64_t ComputationCappedClock::BeginComputation() {
  base::MutexLock lock(mutex_);
  const std::uint64_t id = next_id_++;
  computations_.emplace(id, NowLocked());
  return id;
}

void ComputationCappedClock::EndComputation(std::uint64_t id) {
  base::MutexLock lock(mutex_);
  NowLocked();  // a stand-still that lasted until now ends here, not where it began
  computations_.erase(id);
  ended_.fetch_add(1, std::memory_order_release);
  // Woken under the lock, as ManualClock does: a sleeper that has left SleepUntil (and may have
  // ended with its thread) is never touched.
  for (ThreadControl* sleeper : sleepers_) sleeper->Wake();
}

std::size_t ComputationCappedClock::SleepingThreads() {
  base::MutexLock lock(mutex_);
  return sleepers_.size();
}

bool ComputationCappedClock::SleepUntil(std::int64_t until_ms, ThreadControl& control) {
  // Very long waits (the no-argument WaitMs) would overflow the steady clock's range.
  constexpr double kMaxRealMs = 1e12;
  while (true) {
    if (control.end_requested()) return false;
    std::optional<Steady::time_point> deadline;
    std::uint64_t ended_seen = 0;
    {
      base::MutexLock lock(mutex_);
      const double now = NowLocked();
      if (now >= static_cast<double>(until_ms)) return true;
      ended_seen = ended_.load(std::memory_order_acquire);
      // Held: only the end of a computation moves time on. Otherwise time reaches `until_ms` at
      // this real time, unless a computation holds it first (then the sleeper looks again).
      if (!Held(now)) {
        const double real_ms = std::min(
            base_real_ + (static_cast<double>(until_ms) - base_game_) / speed_ + 1.0, kMaxRealMs);
        deadline = start_ + std::chrono::duration_cast<Steady::duration>(
                                std::chrono::duration<double, std::milli>(real_ms));
      }
      sleepers_.insert(&control);
    }
    {
      std::unique_lock lock(control.mutex);
      const auto woken = [&] {
        return control.end_requested() || ended_.load(std::memory_order_acquire) != ended_seen;
      };
      if (deadline) {
        control.cv.wait_until(lock, *deadline, woken);
      } else {
        control.cv.wait(lock, woken);
      }
    }
    base::MutexLock lock(mutex_);
    sleepers_.erase(&control);
  }
}

}  // namespace orvo::runtime
