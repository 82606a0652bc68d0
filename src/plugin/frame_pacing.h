#pragma once
// The pace of Orvo's own engine, on the game clock. A game shows at most 60 frames a second, so a
// search that looks again at once would only see the same frame: a search of a bound window
// waits for a frame newer than the one its previous search used. A game that polls the key
// state misses a press with no hold, so presses and clicks hold the key or button down for
// 30 to 60 ms. Both waits end at once, with ForcedEnd, when the calling thread is force-ended.

#include <cstdint>
#include <mutex>

#include "plugin/plugin.h"
#include "base/clock.h"

namespace orvo::plugin {

inline constexpr int kFramesPerSecond = 60;
inline constexpr int kShortestHoldMs = 30;
inline constexpr int kLongestHoldMs = 60;

// Frame n of the clock starts at game millisecond ceil(n × 1000 / 60).
std::int64_t FrameAt(std::int64_t ms);
std::int64_t FrameStartMs(std::int64_t frame);

class FramePacer {
 public:
  // Waits until the clock shows a frame newer than the one the previous call used for the same
  // window, and takes that frame. The first call for a window (or after another window) takes
  // the current frame without waiting. Calls of several threads take one frame each, in turn.
  void AwaitNewFrame(runtime::Clock& clock, WindowHandle window);

 private:
  std::mutex mutex_;
  WindowHandle window_ = 0;
  std::int64_t last_frame_ = -1;
};

// A hold of 30 to 60 ms, drawn afresh for each press.
int DrawHoldMs();

// Sleeps `ms` on the clock; throws ForcedEnd when the calling thread is force-ended meanwhile.
void SleepOnClock(runtime::Clock& clock, std::int64_t ms);
// The same, but returns false for a forced end instead of throwing (for a caller that must
// release a key before it unwinds).
bool SleepOnClockUnlessEnded(runtime::Clock& clock, std::int64_t ms);

}  // namespace orvo::plugin
