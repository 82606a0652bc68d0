#pragma once
// The controls of the main window as data: name, kind, caption or list items, place and size,
// tooltip and tab page. Views build themselves from this table; the Form keeps their state.

#include <string>
#include <vector>

namespace orvo::ui {

enum class ControlKind {
  Button,
  CheckBox,
  Edit,
  DropDown,
  Label,
  List,  // the roster: report view with check boxes
  Tab,
  FileDialog,
  Timer,
  Menu,
};

struct ControlSpec {
  std::string name;
  ControlKind kind = ControlKind::Button;
  std::string caption;             // button caption, label text, initial edit text
  std::vector<std::string> items;  // drop-down items, tab pages, menu items
  int x = 0, y = 0, width = 0, height = 0;
  std::string tooltip;  // balloon tooltip, empty for none
  int page = 0;         // 0: the window itself; 1..4: a page of the tab control 选择夹1
};

// Every control, in the order of the window's form.
const std::vector<ControlSpec>& MainWindowControls();

// The window itself.
inline constexpr const char* kMainWindowTitle = "Orvo专用V1.0";
inline constexpr int kMainWindowX = 50, kMainWindowY = 50;
inline constexpr int kMainWindowWidth = 319, kMainWindowHeight = 641;

}  // namespace orvo::ui
