#pragma once
// The main window's child controls, made from the control table: one window per control with a
// window (file dialogs, the timer and the menu have none), looked up by name or by id.
//
// The controls of the tab control's pages are children of the main window placed over the tab
// control (their table places are relative to it) and shown only while their page is selected,
// so that their notifications reach the main window like every other control's.

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"

namespace orvo::ui::win32 {

inline constexpr const char* kTabControl = "选择夹1";
inline constexpr const char* kRosterControlName = "超级列表框1";

class ChildControls {
 public:
  // Makes every control as a child of `parent`, in the table's order, with the Form's initial
  // texts and states; the roster is made by `make_roster` (it has its own class).
  void Create(HWND parent, const Form& form, HFONT font,
              const std::function<HWND(const ControlSpec&, int id)>& make_roster);

  HWND Window(const std::string& name) const;
  // The control of a child id; nullptr when the id is not a control's.
  const ControlSpec* SpecOf(int id) const;
  const ControlSpec* SpecOf(const std::string& name) const;

  // Shows the controls of tab page `page` (1..4) and hides those of the other pages.
  void ShowPage(int page);

  // Applies the Form's state of one control (edit or drop-down text, check box) to its window.
  void ApplyFromForm(const Form& form, const std::string& name);

 private:
  struct Control {
    const ControlSpec* spec;
    HWND window;
  };
  std::vector<Control> controls_;
  std::map<std::string, std::size_t> by_name_;
  std::map<int, std::size_t> by_id_;
};

// The window id of the control at `index` of the table.
inline int ControlId(std::size_t index) { return 1000 + static_cast<int>(index); }

}  // namespace orvo::ui::win32
