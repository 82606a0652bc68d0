#pragma once
// The roster's operations on the Form. Rows are 0-based: row s−1 belongs to slot s.

#include <string>

#include "ui/form.h"

namespace orvo::roster {

// The roster control: a left click on it toggles the selected row.
inline constexpr const char* kRosterControl = "超级列表框1";

// 选择框1 ("全选"): every row ticked when the box is now set, every row unticked when cleared.
void TickAll(ui::Form& form, bool ticked);
// 按钮8 ("反选"): every row's tick inverted.
void InvertTicks(ui::Form& form);
// A left click on the roster: the tick of the selected row inverted (nothing when none is).
void ToggleSelectedRow(ui::Form& form);

void WriteStatus(ui::Form& form, int row, std::string text);
std::string ReadStatus(const ui::Form& form, int row);
bool IsTicked(const ui::Form& form, int row);

}  // namespace orvo::roster
