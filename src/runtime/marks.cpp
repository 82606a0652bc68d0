#include "runtime/marks.h"

#include "app/context.h"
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

void MarkSlotStarted(int slot) {
  if (AnyRowTicked(app::Ctx().form)) WriteStatusAndMirror(slot, kSlotStartedText);
  WaitMs(kMarkSlotPauseMs);
}

void MarkCheckedRowsStarted(const std::string& text) {
  ui::Form& form = app::Ctx().form;
  const int rows = form.RowCount();
  for (int row = 0; row < rows; ++row)
    if (form.IsTicked(row)) WriteStatusAndMirror(row + 1, text);
  WaitMs(kMarkRowsPauseMs);
}

}  // namespace orvo::runtime
