#pragma once
// The fixture of the game-task tests: the script-test fixture with rows marked as a start button
// marks them, and a way to let support threads run on the manual clock.

#include <string>
#include <thread>

#include "runtime/thread.h"
#include "support/script_test.h"

namespace orvo::testing {

class TaskTest : public ScriptTest {
 protected:
  TaskTest(int rows, int windows) {
    AddRows(rows);
    BindWindows(windows);
  }

  // The slot's cell and mirror read `text`, as after the start button's mark step. The trace
  // starts afresh: it holds what the routines under test do.
  void Mark(int slot, const std::string& text) {
    form.SetStatus(slot - 1, text);
    tables.SlotStatus.Set(slot - 1, text);
    trace.Clear();
  }

  // Moves game time on, `step_ms` whenever every live thread of the test sleeps on the clock,
  // until the thread has ended.
  void RunUntilFinished(const runtime::ThreadHandlePtr& thread, std::int64_t step_ms = 100) {
    while (!thread->finished()) {
      if (clock.SleepingThreads() >= static_cast<std::size_t>(runtime::RunningThreads()))
        clock.Advance(step_ms);
      std::this_thread::yield();
    }
  }
};

}  // namespace orvo::testing
