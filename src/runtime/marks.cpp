#include "runtime/marks.h"

#include "runtime/stop_protocol.h"
#include "runtime/wait.h"

namespace orvo::runtime {

namespace {
bool AnyRowTicked(const ui::Form& form) {
  const int rows = form.RowCount();
  for (int row = 0; row < rows; ++row)
    if (form.IsTicked(row)) return true;
  return false;
}
}  // namespace

void MarkSlotStarted(const Parts& parts, int slot) {
  if (AnyRowTicked(parts.form)) WriteStatusAndMirror(parts, slot, kSlotStartedText);
  WaitMs(kMarkSlotPauseMs);
}

void MarkSlotStartedUnlessStopped(const Parts& parts, int slot) {
  if (AnyRowTicked(parts.form) &&
      !WriteStatusAndMirrorUnlessStopped(parts, slot, kSlotStartedText))
    return;  // stopped: no pause either
  WaitMs(kMarkSlotPauseMs);
}

void MarkCheckedRowsStarted(const Parts& parts, const std::string& text,
                            std::vector<bool>& marked) {
  const ui::Form& form = parts.form;
  const int rows = form.RowCount();
  if (marked.size() < static_cast<std::size_t>(rows)) marked.resize(rows, false);
  for (int row = 0; row < rows; ++row) {
    if (!form.IsTicked(row) || marked[row]) continue;
    WriteStatusAndMirror(parts, row + 1, text);
    marked[row] = true;
  }
  WaitMs(kMarkRowsPauseMs);
}

}  // namespace orvo::runtime
