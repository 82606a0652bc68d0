#pragma once
// Prints every write of a status cell as "[<ms>] <row>: <text>" (game milliseconds of the
// installed clock, rows counted from 1), in the order of the writes, from whatever thread wrote
// it; and tells the console loop that the roster changed, so `until` looks again.

#include "ui/console/console_loop.h"
#include "ui/console/console_output.h"
#include "ui/form.h"

namespace orvo::console {

class StatusPrinter : public ui::FormObserver {
 public:
  StatusPrinter(ConsoleOutput& out, ConsoleLoop& loop, bool quiet)
      : out_(out), loop_(loop), quiet_(quiet) {}

  void OnRowsCleared() override { loop_.Notify(); }
  void OnRowAdded(int, const ui::RosterRow&) override { loop_.Notify(); }
  void OnCellChanged(int row, int column, const std::string& text) override;

 private:
  ConsoleOutput& out_;
  ConsoleLoop& loop_;
  const bool quiet_;
};

}  // namespace orvo::console
