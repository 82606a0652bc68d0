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
  if (ctx.tables.SlotWindows.Count() == 0) {
    const int rows = ctx.form.RowCount();
    for (int row = 0; row < rows; ++row) StopRow(ctx, row);
  }
  return StartThread([](int) { StopAllWorkers(); }, 0);
}

void StopAllWorkers() {
  app::Context& ctx = app::Ctx();
  const std::vector<ThreadHandlePtr> handles = ctx.tables.WorkerThreads.Snapshot();
  for (std::size_t i = 0; i < handles.size(); ++i) {
    const int row = static_cast<int>(i);
    if (!ctx.form.IsTicked(row)) continue;
    if (const ThreadHandlePtr& handle = handles[i]) {
      handle->ForceEnd();
      handle->Close();
    }
    StopWorkerRow(ctx, row);
  }
}

void StopLogin() {
  app::Context& ctx = app::Ctx();
  const int rows = ctx.form.RowCount();
  for (int row = 0; row < rows; ++row) WriteStatusUnlessStopped(row + 1, kStopLoginText);
}

}  // namespace orvo::runtime
