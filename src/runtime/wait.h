#pragma once
// WaitMs, the only wait of Orvo. On the UI thread it keeps the front end's events flowing, so
// handlers run nested inside a running handler's wait (the stop button above all). On any other
// thread it sleeps on the Clock and ends at once, with ForcedEnd, when the thread is force-ended.

#include <cstdint>

namespace orvo::runtime {

// The UI thread's event loop, provided by the front end (the Win32 message loop, the console's
// queue of timed commands).
class UiLoop {
 public:
  virtual ~UiLoop() = default;
  // Waits `ms` game milliseconds (a very large number for the no-argument WaitMs), running every
  // pending event of the front end meanwhile, nested. A wait of 0 returns at once without
  // running anything: its timer is already due and takes precedence over queued events.
  virtual void WaitDispatching(std::int64_t ms) = 0;
};

// Makes the calling thread the UI thread, with `loop` as its event loop (nullptr: none).
void SetUiLoop(UiLoop* loop);
// Leaves no thread as the UI thread (tests).
void ClearUiThread();
bool IsUiThread();

// Milliseconds of a WaitMs call: unit 0 → ms, 1 → s, 2 → min, 3 → h, any other → ms × unit,
// computed in double precision and truncated toward zero; a negative result waits nothing.
std::int64_t WaitDurationMs(std::int32_t duration, std::int64_t unit);
// The no-argument form: 18,000,000 × 18,000,000 ms.
inline constexpr std::int64_t kForeverMs = 18'000'000LL * 18'000'000LL;

bool WaitMs(std::int32_t duration, std::int64_t unit = 0);
bool WaitMs();

}  // namespace orvo::runtime
