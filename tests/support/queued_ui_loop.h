#pragma once
// A UI thread's event loop for tests: events posted for a game time run on the UI thread inside
// its WaitMs, nested, in time order (then in posting order). The calling thread becomes the UI
// thread while the loop exists.

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/wait.h"

namespace orvo::testing {

class QueuedUiLoop : public runtime::UiLoop {
 public:
  QueuedUiLoop();
  ~QueuedUiLoop() override;

  // Runs `event` on the UI thread once game time reaches `at_ms` and the UI thread waits.
  void Post(std::int64_t at_ms, std::function<void()> event);
  void WaitDispatching(std::int64_t ms) override;

 private:
  struct Event {
    std::int64_t at;
    std::function<void()> run;
  };
  std::vector<Event> events_;  // UI thread only
};

}  // namespace orvo::testing
