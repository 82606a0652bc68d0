#pragma once
// The shape of a task start button, and the one procedure that runs any of them. The table of
// the main window's start buttons is tasks/start_buttons.h.
//
// A press empties the button's thread list, then walks slots 1 … (entries of SlotWindows): for
// a slot whose roster row is ticked it runs the button's mark step and starts a worker on the
// button's task routine, recording the handle in the button's list; after every slot, ticked or
// not, it waits the button's per-row pause. Rows beyond the bound windows are never started.
//
// The mark step marks each row once per press: with MarkCheckedRowsStarted the first started row
// marks every ticked row, and each later started row marks only the rows ticked since and waits
// the mark pause (marks.h). So a press takes, in game time:
// started rows × (mark pause + wait after mark) + windows × per-row pause.
//
// 全部停止 pressed during a press (it runs nested in the press's waits) ends the press at the
// wait it came in: no further row is started, and every ticked row is told to stop (run_control.h).

#include "runtime/parts.h"
#include "runtime/slot.h"
#include "runtime/thread.h"

namespace orvo::runtime {

enum class MarkStep {
  SlotStarted,        // MarkSlotStarted(slot): "开始运行" in the started row only
  CheckedRowsStarted  // MarkCheckedRowsStarted(mark_text): every ticked row
};

struct StartButton {
  const char* control;  // the button's control name (its caption beside it)
  const char* caption;
  SlotRoutine task;        // what the worker runs, on its slot; the worker ends when it returns
  MarkStep mark;
  const char* mark_text;   // for CheckedRowsStarted
  int wait_after_mark_ms;  // an extra wait after the mark step (段位 only)
  ThreadList SlotTables::*list;
  int per_row_pause_ms;
};

// A press of the button (its click handler, on the UI thread).
void RunStartButton(Parts& parts, const StartButton& button);

}  // namespace orvo::runtime
