#include "ui/win32/roster_list.h"

#include <commctrl.h>

#include "platform/win32/wide.h"

namespace orvo::ui::win32 {

using platform::win32::Wide;

void RosterList::Create(HWND parent, int id, int x, int y, int width, int height,
                        const std::vector<std::string>& headers) {
  list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS |
                              LVS_SINGLESEL,
                          x, y, width, height, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                          nullptr);
  ListView_SetExtendedListViewStyle(list_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT |
                                               LVS_EX_GRIDLINES);
  for (int column = 0; column < kRosterColumns; ++column) {
    std::wstring header = column < static_cast<int>(headers.size()) ? Wide(headers[column]) : L"";
    LVCOLUMNW spec{};
    spec.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    spec.pszText = header.data();
    spec.cx = kRosterColumnWidths[column];
    spec.iSubItem = column;
    SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&spec));
  }
}

int RosterList::RowCount() const { return ListView_GetItemCount(list_); }

void RosterList::Clear() { ListView_DeleteAllItems(list_); }

void RosterList::InsertRow(int row, const RosterRow& contents) {
  std::wstring first = Wide(contents.cells[0]);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = first.data();
  const int inserted =
      static_cast<int>(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  for (int column = 1; column < kRosterColumns; ++column) {
    SetCell(inserted, column, contents.cells[column]);
  }
  SetTicked(inserted, contents.ticked);
}

void RosterList::SetCell(int row, int column, const std::string& text) {
  std::wstring wide = Wide(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  SendMessageW(list_, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void RosterList::SetTicked(int row, bool ticked) { ListView_SetCheckState(list_, row, ticked); }

void RosterList::Select(int row) {
  // Clear the old selection first (row −1 addresses every row).
  ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
  if (row >= 0) ListView_SetItemState(list_, row, LVIS_SELECTED, LVIS_SELECTED);
}

bool RosterList::OnCheckBox(POINT point) const {
  LVHITTESTINFO hit{};
  hit.pt = point;
  SendMessageW(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  // A full-row hit reports every part of the item (LVHT_ONITEM); only the box alone counts.
  return hit.iItem >= 0 && (hit.flags & LVHT_ONITEM) == LVHT_ONITEMSTATEICON;
}

}  // namespace orvo::ui::win32
