#include "runtime/stop_protocol.h"

#include <mutex>

#include "runtime/parts.h"

namespace orvo::runtime {

namespace {
int RowOf(int slot) {
  return slot - 1;
}
}  // namespace

bool IsStopped(const Parts& parts, int slot) {
  return parts.tables.SlotStatus.IsStopped(RowOf(slot));
}

std::string Status(const Parts& parts, int slot) {
  return parts.form.Status(RowOf(slot));
}

void WriteStatus(const Parts& parts, int slot, const std::string& text) {
  parts.form.SetStatus(RowOf(slot), text);
}

bool WriteStatusUnlessStopped(const Parts& parts, int slot, const std::string& text) {
  std::lock_guard lock(parts.tables.StatusLock);
  if (parts.tables.SlotStatus.IsStopped(RowOf(slot))) return false;
  parts.form.SetStatus(RowOf(slot), text);
  return true;
}

void WriteStatusAndMirror(const Parts& parts, int slot, const std::string& text) {
  const int row = RowOf(slot);
  std::lock_guard lock(parts.tables.StatusLock);
  parts.form.SetStatus(row, text);
  parts.tables.SlotStatus.Set(row, parts.form.Status(row));
}

bool SetMirrorUnlessStopped(const Parts& parts, int slot, const std::string& text) {
  return parts.tables.SlotStatus.SetUnless(RowOf(slot), kStopText, text);
}

}  // namespace orvo::runtime
