#pragma once
// The status-cell half of the trace (plugin/trace_plugin.h): every write of a roster row's
// status cell becomes a trace line of that row's slot.

#include "plugin/trace_plugin.h"
#include "ui/form.h"

namespace orvo::app {

class StatusTrace : public ui::FormObserver {
 public:
  // Observes `form` until destroyed.
  StatusTrace(ui::Form& form, plugin::TraceLog& log) : form_(form), log_(log) {
    form_.AddObserver(this);
  }
  ~StatusTrace() override { form_.RemoveObserver(this); }
  StatusTrace(const StatusTrace&) = delete;
  StatusTrace& operator=(const StatusTrace&) = delete;

  void OnCellChanged(int row, int column, const std::string& text) override {
    if (column == ui::kStatusColumn) log_.Status(row + 1, text);
  }

 private:
  ui::Form& form_;
  plugin::TraceLog& log_;
};

}  // namespace orvo::app
