#include "ui/console/status_printer.h"

#include "base/clock.h"

namespace orvo::console {

void StatusPrinter::OnCellChanged(int row, int column, const std::string& text) {
  if (column != ui::kStatusColumn) return;
  // The form calls this under its own lock, so the lines come out in the order of the writes.
  if (!quiet_)
    out_.Line("[" + std::to_string(runtime::CurrentClock().NowMs()) + "] " +
              std::to_string(row + 1) + ": " + text);
  loop_.Notify();
}

}  // namespace orvo::console
