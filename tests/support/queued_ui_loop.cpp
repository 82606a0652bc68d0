#include "support/queued_ui_loop.h"

#include <algorithm>

#include "base/clock.h"
#include "base/thread_control.h"

namespace orvo::testing {

QueuedUiLoop::QueuedUiLoop() {
  runtime::SetUiLoop(this);
}
QueuedUiLoop::~QueuedUiLoop() {
  runtime::ClearUiThread();
}

void QueuedUiLoop::Post(std::int64_t at_ms, std::function<void()> event) {
  events_.push_back({at_ms, std::move(event)});
}

void QueuedUiLoop::WaitDispatching(std::int64_t ms) {
  runtime::Clock& clock = runtime::CurrentClock();
  const std::int64_t now = clock.NowMs();
  const std::int64_t until = ms > runtime::kForeverMs - now ? runtime::kForeverMs : now + ms;
  while (true) {
    // The earliest due event (stable: the first posted among equal times).
    auto next = std::min_element(events_.begin(), events_.end(),
                                 [](const Event& a, const Event& b) { return a.at < b.at; });
    if (next == events_.end() || next->at > until) break;
    Event event = std::move(*next);
    events_.erase(next);
    clock.SleepUntil(event.at, runtime::CurrentThread());
    event.run();
  }
  clock.SleepUntil(until, runtime::CurrentThread());
}

}  // namespace orvo::testing
