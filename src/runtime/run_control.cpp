#include "runtime/run_control.h"

#include "runtime/stop_protocol.h"
#include "runtime/wait.h"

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
  ThreadHandlePtr stop_thread = StartThread([parts](int) { StopAllWorkers(parts); }, 0);
  parts.tables.AddStopThread(stop_thread);
  return stop_thread;
}

void AwaitStopThreads(const Parts& parts) {
  // Asked again after each wait: a 全部停止 handled within it starts a stop thread of its own.
  while (parts.tables.UnfinishedStopThread()) WaitMs(1);
}

namespace {

// The row a stop reaches for a thread started for a slot: the slot's row when it is ticked, and
// also when the roster has no such row any more (a shorter account file was loaded while the
// thread ran: nobody can tick the row, and no stop could ever reach the thread otherwise); else
// -1.
int RowToStop(const Parts& parts, const ThreadHandle& handle) {
  const int row = handle.slot() - 1;
  if (row < 0 || row >= kSlotCount) return -1;
  if (row >= parts.form.RowCount()) return row;
  return parts.form.IsTicked(row) ? row : -1;
}

// Force-ends and closes a worker the stop reaches and tells its row to stop.
void EndWorker(const Parts& parts, ThreadHandle& handle) {
  const int row = RowToStop(parts, handle);
  if (row < 0) return;
  handle.ForceEnd();
  handle.Close();
  // A row past the roster has no cell to copy into its mirror: the mirror is told directly.
  if (row < parts.form.RowCount()) {
    WriteStopAndMirror(parts, row + 1);
  } else {
    WriteStopUnlessStopped(parts, row + 1);
  }
}

}  // namespace

void StopAllWorkers(const Parts& parts) {
  const SlotTables& tables = parts.tables;
  // Each thread belongs to the slot it was started for: workers start only for ticked rows, and
  // support threads are appended as they start, so a handle's place in the list says nothing
  // about its row. A handle closed already still has its row told.
  for (const ThreadHandlePtr& handle : tables.WorkerThreads.Snapshot())
    if (handle) EndWorker(parts, *handle);
  // Workers of an earlier press or login whose handles a later one dropped: nothing else could
  // ever end them.
  for (const ThreadHandlePtr& handle : tables.DroppedWorkerThreads.Snapshot())
    if (handle && handle->reachable()) EndWorker(parts, *handle);
  // The 枪王 and 测试 workers are never force-ended and stop only through their mirrors; a slot
  // of theirs with no handle above (a later press of another button recorded fewer rows) would
  // never be told.
  for (const ThreadList* list : {&tables.SecondaryThreads, &tables.DroppedSecondaryThreads})
    for (const ThreadHandlePtr& handle : list->Snapshot()) {
      if (!handle || handle->finished()) continue;
      const int row = RowToStop(parts, *handle);
      if (row >= 0) WriteStopUnlessStopped(parts, row + 1);
    }
}

void StopLogin(const Parts& parts) {
  const int rows = parts.form.RowCount();
  for (int row = 0; row < rows; ++row) WriteStatusUnlessStopped(parts, row + 1, kStopLoginText);
}

}  // namespace orvo::runtime
