#include "runtime/stop_protocol.h"

#include <mutex>

#include "app/context.h"

namespace orvo::runtime {

namespace {
int RowOf(int slot) {
  return slot - 1;
}
}  // namespace

bool IsStopped(int slot) {
  return app::Ctx().tables.SlotStatus.IsStopped(RowOf(slot));
}

std::string Status(int slot) {
  return app::Ctx().form.Status(RowOf(slot));
}

void WriteStatus(int slot, const std::string& text) {
  app::Ctx().form.SetStatus(RowOf(slot), text);
}

bool WriteStatusUnlessStopped(int slot, const std::string& text) {
  app::Context& ctx = app::Ctx();
  std::lock_guard lock(ctx.tables.StatusLock);
  if (ctx.tables.SlotStatus.IsStopped(RowOf(slot))) return false;
  ctx.form.SetStatus(RowOf(slot), text);
  return true;
}

void WriteStatusAndMirror(int slot, const std::string& text) {
  app::Context& ctx = app::Ctx();
  const int row = RowOf(slot);
  std::lock_guard lock(ctx.tables.StatusLock);
  ctx.form.SetStatus(row, text);
  ctx.tables.SlotStatus.Set(row, ctx.form.Status(row));
}

bool SetMirrorUnlessStopped(int slot, const std::string& text) {
  return app::Ctx().tables.SlotStatus.SetUnless(RowOf(slot), kStopText, text);
}

}  // namespace orvo::runtime
