#include "runtime/run_control.h"

#include <mutex>

#include "app/context.h"
#include "runtime/stop_protocol.h"

namespace orvo::runtime {

namespace {

void StopRow(app::Context& ctx, int row) {
  std::lock_guard lock(ctx.tables.StatusLock);
  ctx.form.SetStatus(row, kStopText);
  ctx.tables.SlotStatus.Set(row, ctx.form.Status(row));
}

// A row whose mirror already reads "停止" keeps its cell text, and the mirror then takes that
// text, as after every stop: the mirror always ends as a copy of the cell.
void StopWorkerRow(app::Context& ctx, int row) {
  std::lock_guard lock(ctx.tables.StatusLock);
  if (!ctx.tables.SlotStatus.IsStopped(row)) ctx.form.SetStatus(row, kStopText);
  ctx.tables.SlotStatus.Set(row, ctx.form.Status(row));
}

}  // namespace

ThreadHandlePtr StopAll() {
  app::Context& ctx = app::Ctx();
  // Before the first login, and while a login runs (its loops test the mirrors, and its
  // workers may not be recorded yet), only the marks can reach the slots.
  if (ctx.tables.SlotWindows.Count() == 0 || ctx.tables.LoginRunning()) {
    const int rows = ctx.form.RowCount();
    for (int row = 0; row < rows; ++row) StopRow(ctx, row);
  }
  return StartThread([](int) { StopAllWorkers(); }, 0);
}

void StopAllWorkers() {
  app::Context& ctx = app::Ctx();
  for (const ThreadHandlePtr& handle : ctx.tables.WorkerThreads.Snapshot()) {
    if (!handle) continue;
    // Each thread belongs to the slot it was started for: workers start only for ticked rows,
    // and support threads are appended as they start, so a handle's place in the list says
    // nothing about its row.
    const int row = handle->slot() - 1;
    if (row < 0 || row >= ctx.form.RowCount() || !ctx.form.IsTicked(row)) continue;
    handle->ForceEnd();
    handle->Close();
    StopWorkerRow(ctx, row);
  }
}

void StopLogin() {
  app::Context& ctx = app::Ctx();
  const int rows = ctx.form.RowCount();
  for (int row = 0; row < rows; ++row) WriteStatusUnlessStopped(row + 1, kStopLoginText);
}

}  // namespace orvo::runtime
