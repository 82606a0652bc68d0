#include "roster/roster.h"

namespace orvo::roster {

void TickAll(ui::Form& form, bool ticked) {
  const int rows = form.RowCount();
  for (int row = 0; row < rows; ++row) form.SetTicked(row, ticked);
}

void InvertTicks(ui::Form& form) {
  const int rows = form.RowCount();
  for (int row = 0; row < rows; ++row) form.SetTicked(row, !form.IsTicked(row));
}

void ToggleSelectedRow(ui::Form& form) {
  const int row = form.SelectedRow();
  if (row >= 0) form.SetTicked(row, !form.IsTicked(row));
}

void WriteStatus(ui::Form& form, int row, std::string text) { form.SetStatus(row, std::move(text)); }
std::string ReadStatus(const ui::Form& form, int row) { return form.Status(row); }
bool IsTicked(const ui::Form& form, int row) { return form.IsTicked(row); }

}  // namespace orvo::roster
