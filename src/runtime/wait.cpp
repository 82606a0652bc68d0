#include "runtime/wait.h"

#include <atomic>
#include <cmath>
#include <thread>

#include "base/clock.h"
#include "base/thread_control.h"

namespace orvo::runtime {

namespace {
std::atomic<UiLoop*> ui_loop{nullptr};
std::atomic<std::thread::id> ui_thread{};
std::atomic<bool> has_ui_thread{false};

void WaitFor(std::int64_t ms) {
  CheckForcedEnd();
  if (ms <= 0) return;
  if (IsUiThread()) {
    if (UiLoop* loop = ui_loop.load(std::memory_order_acquire)) {
      loop->WaitDispatching(ms);
      return;
    }
  }
  Clock& clock = CurrentClock();
  const std::int64_t now = clock.NowMs();
  const std::int64_t until = ms > kForeverMs - now ? kForeverMs : now + ms;
  clock.SleepUntil(until, CurrentThread());
  CheckForcedEnd();
}
}  // namespace

void SetUiLoop(UiLoop* loop) {
  ui_loop.store(loop, std::memory_order_release);
  ui_thread.store(std::this_thread::get_id(), std::memory_order_release);
  has_ui_thread.store(true, std::memory_order_release);
}

void ClearUiThread() {
  has_ui_thread.store(false, std::memory_order_release);
  ui_loop.store(nullptr, std::memory_order_release);
}

bool IsUiThread() {
  return has_ui_thread.load(std::memory_order_acquire) &&
         ui_thread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

std::int64_t WaitDurationMs(std::int32_t duration, std::int64_t unit) {
  double multiplier;
  switch (unit) {
    case 0: multiplier = 1; break;
    case 1: multiplier = 1000; break;
    case 2: multiplier = 60000; break;
    case 3: multiplier = 3600000; break;
    default: multiplier = static_cast<double>(unit); break;
  }
  // The timer's due time counts 100-nanosecond units; a wait never lasts a fraction of one.
  const double hundred_ns = std::trunc(static_cast<double>(duration) * multiplier * 10000.0);
  if (!(hundred_ns > 0)) return 0;
  const double ms = std::ceil(hundred_ns / 10000.0);
  return ms >= static_cast<double>(kForeverMs) ? kForeverMs : static_cast<std::int64_t>(ms);
}

bool WaitMs(std::int32_t duration, std::int64_t unit) {
  WaitFor(WaitDurationMs(duration, unit));
  return true;
}

bool WaitMs() {
  WaitFor(kForeverMs);
  return true;
}

}  // namespace orvo::runtime
