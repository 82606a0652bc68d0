#pragma once
// The roster as a report-view ListView with check boxes: the five columns, and the row
// operations the view applies from the Form.

#include <windows.h>

#include <string>
#include <vector>

#include "ui/form.h"

namespace orvo::ui::win32 {

// Column widths in pixels: 序号, 账号, 密码, the hidden one, 当前状态.
inline constexpr int kRosterColumnWidths[kRosterColumns] = {36, 37, 37, 1, 195};

class RosterList {
 public:
  // Makes the ListView a child of `parent` at the given place, with `headers` as its columns.
  void Create(HWND parent, int id, int x, int y, int width, int height,
              const std::vector<std::string>& headers);
  HWND window() const { return list_; }
  int RowCount() const;

  void Clear();
  void InsertRow(int row, const RosterRow& contents);
  void SetCell(int row, int column, const std::string& text);
  void SetTicked(int row, bool ticked);
  void Select(int row);

  // Whether a point (client coordinates of the list) is on a row's check box.
  bool OnCheckBox(POINT point) const;

 private:
  HWND list_ = nullptr;
};

}  // namespace orvo::ui::win32
