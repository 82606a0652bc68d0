#include "runtime/run_control.h"

#include "runtime/stop_protocol.h"

namespace orvo::runtime {

ThreadHandlePtr StopAll(const Parts& parts) {
  parts.tables.CountStop();
  const int rows = parts.form.RowCount();
  // Before the first login, and while a login runs (its loops test the mirrors, and its
  // workers may not be recorded yet), only the marks can reach the slots.
  if (parts.tables.SlotWindows.Count() == 0 || parts.tables.LoginRunning()) {
    for (int row = 0; row < rows; ++row) WriteStatusAndMirror(parts, row + 1, kStopText);
  } else if (parts.tables.PressRunning()) {
    // The press starts no further row; its ticked rows are told so, started or not.
    for (int row = 0; row < rows; ++row)
      if (parts.form.IsTicked(row)) WriteStopUnlessStopped(parts, row + 1);
  }
  return StartThread([parts](int) { StopAllWorkers(parts); }, 0);
}

namespace {

// The row of the slot a thread was started for, when that row is ticked; else -1.
int TickedRowOf(const Parts& parts, const ThreadHandle& handle) {
  const int row = handle.slot() - 1;
  return row >= 0 && row < parts.form.RowCount() && parts.form.IsTicked(row) ? row : -1;
}

bool Running(const ThreadHandlePtr& handle) {
  return handle && !handle->finished() && !handle->closed();
}

}  // namespace

void StopAllWorkers(const Parts& parts) {
  for (const ThreadHandlePtr& handle : parts.tables.WorkerThreads.Snapshot()) {
    if (!handle) continue;
    // Each thread belongs to the slot it was started for: workers start only for ticked rows,
    // and support threads are appended as they start, so a handle's place in the list says
    // nothing about its row.
    const int row = TickedRowOf(parts, *handle);
    if (row < 0) continue;
    handle->ForceEnd();
    handle->Close();
    WriteStopAndMirror(parts, row + 1);
  }
  // Workers of an earlier press or login whose handles a later one dropped: nothing else could
  // ever end them.
  for (const ThreadHandlePtr& handle : parts.tables.DroppedWorkerThreads.Snapshot()) {
    if (!Running(handle)) continue;
    const int row = TickedRowOf(parts, *handle);
    if (row < 0) continue;
    handle->ForceEnd();
    handle->Close();
    WriteStopAndMirror(parts, row + 1);
  }
  // The 枪王 and 测试 workers are never force-ended and stop only through their mirrors; a slot
  // of theirs with no handle above (a later press of another button recorded fewer rows) would
  // never be told.
  const SlotTables& tables = parts.tables;
  for (const ThreadList* list : {&tables.SecondaryThreads, &tables.DroppedSecondaryThreads})
    for (const ThreadHandlePtr& handle : list->Snapshot()) {
      if (!handle || handle->finished()) continue;
      const int row = TickedRowOf(parts, *handle);
      if (row >= 0) WriteStopUnlessStopped(parts, row + 1);
    }
}

void StopLogin(const Parts& parts) {
  const int rows = parts.form.RowCount();
  for (int row = 0; row < rows; ++row) WriteStatusUnlessStopped(parts, row + 1, kStopLoginText);
}

}  // namespace orvo::runtime
