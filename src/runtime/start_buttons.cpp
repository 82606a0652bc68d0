#include "runtime/start_buttons.h"

#include <vector>

#include "runtime/marks.h"
#include "runtime/run_control.h"
#include "runtime/wait.h"

namespace orvo::runtime {

namespace {

using MarkStep::CheckedRowsStarted;
using MarkStep::SlotStarted;

// The mark step of one press: MarkCheckedRowsStarted marks every ticked row at the first
// started row; later started rows mark only the rows ticked since, and wait its mark pause.
class PressMarks {
 public:
  PressMarks(const Parts& parts, const StartButton& button) : parts_(parts), button_(button) {}

  void BeforeStart(int slot) {
    switch (button_.mark) {
      case SlotStarted:
        MarkSlotStarted(parts_, slot);
        break;
      case CheckedRowsStarted:
        MarkCheckedRowsStarted(parts_, button_.mark_text, marked_rows_);
        break;
    }
    if (button_.wait_after_mark_ms > 0) WaitMs(button_.wait_after_mark_ms);
  }

 private:
  const Parts& parts_;
  const StartButton& button_;
  std::vector<bool> marked_rows_;
};

// Counts the press as running while it lasts (see SlotTables::PressRunning).
class RunningPress {
 public:
  explicit RunningPress(SlotTables& tables) : tables_(tables) { tables_.PressStarted(); }
  ~RunningPress() { tables_.PressEnded(); }
  RunningPress(const RunningPress&) = delete;
  RunningPress& operator=(const RunningPress&) = delete;

 private:
  SlotTables& tables_;
};

}  // namespace

void RunStartButton(Parts& parts, const StartButton& button) {
  ThreadList& list = parts.tables.*button.list;
  // Workers of an earlier press keep running; only their handles are dropped (where the stop
  // thread still finds them).
  parts.tables.DropHandles(list);
  const RunningPress running(parts.tables);
  // 全部停止 runs nested in the press's waits: a press it came into starts no further row, or
  // the rows after the stop would work on as if it had never been pressed.
  const StopSince stopped(parts.tables);
  AwaitStopThreads(parts);
  if (stopped()) return;
  PressMarks marks(parts, button);
  // The window count is read once: the bound windows of the last login bound the press.
  const int windows = static_cast<int>(parts.tables.SlotWindows.Count());
  for (int slot = 1; slot <= windows; ++slot) {
    if (parts.form.IsTicked(slot - 1)) {
      marks.BeforeStart(slot);
      if (stopped()) return;
      const SlotRoutine task = button.task;
      // Its handle is in the list before the task runs: a task that walks the rows of the
      // press's workers finds its own row among them.
      StartRecorded(
          list,
          [parts, task](int number) {
            Slot s(parts, number);
            task(s);
          },
          slot);
    }
    WaitMs(button.per_row_pause_ms);
    if (stopped()) return;
  }
}

}  // namespace orvo::runtime
