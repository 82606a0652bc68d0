#include "runtime/stop_protocol.h"

#include "base/mutex.h"
#include "base/thread_control.h"
#include "runtime/parts.h"

namespace orvo::runtime {

namespace {

int RowOf(int slot) {
  return slot - 1;
}

}  // namespace

std::string Status(const Parts& parts, int slot) {
  return parts.form.Status(RowOf(slot));
}

bool WriteStatusUnlessStopped(const Parts& parts, int slot, const std::string& text) {
  const int row = RowOf(slot);
  base::MutexLock lock(parts.tables.StatusLock);
  if (parts.tables.SlotStatus.IsStopped(row)) return false;
  parts.form.SetStatus(row, text);
  return true;
}

void WriteStatusAlways(const Parts& parts, int slot, const std::string& text) {
  base::MutexLock lock(parts.tables.StatusLock);
  CheckForcedEnd();
  parts.form.SetStatus(RowOf(slot), text);
}

void WriteStatusAndMirror(const Parts& parts, int slot, const std::string& text) {
  const int row = RowOf(slot);
  base::MutexLock lock(parts.tables.StatusLock);
  parts.form.SetStatus(row, text);
  parts.tables.SlotStatus.Set(row, parts.form.Status(row));
}

bool WriteStatusAndMirrorUnlessStopped(const Parts& parts, int slot, const std::string& text) {
  const int row = RowOf(slot);
  base::MutexLock lock(parts.tables.StatusLock);
  if (parts.tables.SlotStatus.IsStopped(row)) return false;
  parts.form.SetStatus(row, text);
  parts.tables.SlotStatus.Set(row, parts.form.Status(row));
  return true;
}

void WriteStopAndMirror(const Parts& parts, int slot) {
  const int row = RowOf(slot);
  base::MutexLock lock(parts.tables.StatusLock);
  if (!parts.tables.SlotStatus.IsStopped(row)) parts.form.SetStatus(row, kStopText);
  parts.tables.SlotStatus.Set(row, parts.form.Status(row));
}

void WriteStopUnlessStopped(const Parts& parts, int slot) {
  const int row = RowOf(slot);
  base::MutexLock lock(parts.tables.StatusLock);
  if (parts.tables.SlotStatus.IsStopped(row)) return;
  parts.form.SetStatus(row, kStopText);
  parts.tables.SlotStatus.Set(row, kStopText);
}

bool SetMirrorUnlessStopped(const Parts& parts, int slot, const std::string& text) {
  // Under StatusLock: a mark's or a stop's cell-then-mirror write is one step for every mirror
  // writer.
  base::MutexLock lock(parts.tables.StatusLock);
  return parts.tables.SlotStatus.SetUnless(RowOf(slot), kStopText, text);
}

bool ReplaceMirror(const Parts& parts, int slot, const std::string& expected,
                   const std::string& text) {
  if (expected == kStopText) return false;
  base::MutexLock lock(parts.tables.StatusLock);
  return parts.tables.SlotStatus.Replace(RowOf(slot), expected, text);
}

}  // namespace orvo::runtime
