#include "plugin/frame_pacing.h"

#include <random>

#include "base/thread_control.h"

namespace orvo::plugin {

std::int64_t FrameAt(std::int64_t ms) { return ms * kFramesPerSecond / 1000; }

std::int64_t FrameStartMs(std::int64_t frame) {
  return (frame * 1000 + kFramesPerSecond - 1) / kFramesPerSecond;
}

void FramePacer::AwaitNewFrame(runtime::Clock& clock, WindowHandle window) {
  std::int64_t wanted;
  {
    std::lock_guard lock(mutex_);
    const std::int64_t now = FrameAt(clock.NowMs());
    wanted = window == window_ && last_frame_ >= now ? last_frame_ + 1 : now;
    window_ = window;
    last_frame_ = wanted;
  }
  const std::int64_t start = FrameStartMs(wanted);
  const std::int64_t now_ms = clock.NowMs();
  if (start > now_ms) SleepOnClock(clock, start - now_ms);
}

int DrawHoldMs() {
  thread_local std::minstd_rand generator(std::random_device{}());
  return std::uniform_int_distribution<int>(kShortestHoldMs, kLongestHoldMs)(generator);
}

bool SleepOnClockUnlessEnded(runtime::Clock& clock, std::int64_t ms) {
  runtime::ThreadControl& control = runtime::CurrentThread();
  if (control.end_requested()) return false;
  if (ms <= 0) return true;
  return clock.SleepUntil(clock.NowMs() + ms, control) && !control.end_requested();
}

void SleepOnClock(runtime::Clock& clock, std::int64_t ms) {
  if (!SleepOnClockUnlessEnded(clock, ms)) throw runtime::ForcedEnd{};
}

}  // namespace orvo::plugin
