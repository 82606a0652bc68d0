#include "runtime/run_control.h"

#include <mutex>

#include "runtime/stop_protocol.h"

namespace orvo::runtime {

namespace {

void StopRow(const Parts& parts, int row) {
  std::lock_guard lock(parts.tables.StatusLock);
  parts.form.SetStatus(row, kStopText);
  parts.tables.SlotStatus.Set(row, parts.form.Status(row));
}

// A row whose mirror already reads "停止" keeps its cell text, and the mirror then takes that
// text, as after every stop: the mirror always ends as a copy of the cell.
void StopWorkerRow(const Parts& parts, int row) {
  std::lock_guard lock(parts.tables.StatusLock);
  if (!parts.tables.SlotStatus.IsStopped(row)) parts.form.SetStatus(row, kStopText);
  parts.tables.SlotStatus.Set(row, parts.form.Status(row));
}

}  // namespace

ThreadHandlePtr StopAll(const Parts& parts) {
  // Before the first login, and while a login runs (its loops test the mirrors, and its
  // workers may not be recorded yet), only the marks can reach the slots.
  if (parts.tables.SlotWindows.Count() == 0 || parts.tables.LoginRunning()) {
    const int rows = parts.form.RowCount();
    for (int row = 0; row < rows; ++row) StopRow(parts, row);
  }
  return StartThread([parts](int) { StopAllWorkers(parts); }, 0);
}

void StopAllWorkers(const Parts& parts) {
  for (const ThreadHandlePtr& handle : parts.tables.WorkerThreads.Snapshot()) {
    if (!handle) continue;
    // Each thread belongs to the slot it was started for: workers start only for ticked rows,
    // and support threads are appended as they start, so a handle's place in the list says
    // nothing about its row.
    const int row = handle->slot() - 1;
    if (row < 0 || row >= parts.form.RowCount() || !parts.form.IsTicked(row)) continue;
    handle->ForceEnd();
    handle->Close();
    StopWorkerRow(parts, row);
  }
}

void StopLogin(const Parts& parts) {
  const int rows = parts.form.RowCount();
  for (int row = 0; row < rows; ++row) WriteStatusUnlessStopped(parts, row + 1, kStopLoginText);
}

}  // namespace orvo::runtime
