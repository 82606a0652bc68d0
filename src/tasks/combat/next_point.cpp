#include "tasks/combat/next_point.h"

namespace orvo::tasks::combat {

using runtime::Slot;

namespace {

// Row i's cell gets the signal while its slot is not stopped, and its mirror then takes the
// cell's text, the signal. A stopped mirror keeps "停止" whatever the cell shows.
void Signal(const Slot& row) {
  if (row.Status(kNextPoint)) row.SetMirror(kNextPoint);
}

}  // namespace

void SignalNextPoint(Slot& s) {
  // The rows of the workers the last start press launched, this worker's own among them.
  const int n = s.WorkerRows();
  for (int i = 1; i <= n; ++i)
    if (s.Ticked(i)) Signal(s.Other(i));
  // The second walk also shows the signal in the cell of a stopped row (its mirror stays
  // "停止").
  for (int i = 1; i <= n; ++i) {
    if (!s.Ticked(i)) continue;
    Signal(s.Other(i));
    s.Other(i).StatusAlways(kNextPoint);
  }
  int unfinished = 0;
  for (int i = 1; i <= n; ++i)
    if (!s.Ticked(i) || s.Other(i).Stopped()) ++unfinished;
  if (unfinished > 0 && n + 1 <= s.Rows()) s.Other(n + 1).Status("有未完成遍历的账号，重新检查...");
}

}  // namespace orvo::tasks::combat
