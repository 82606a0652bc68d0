#include "ui/win32/child_controls.h"

#include <commctrl.h>

#include <optional>

#include "platform/win32/wide.h"

namespace orvo::ui::win32 {

using platform::win32::Narrow;
using platform::win32::Wide;

namespace {

// A drop-down list's window is as tall as its open list; the table gives its closed height.
constexpr int kDropDownListHeight = 200;

struct WindowClass {
  const wchar_t* name;
  DWORD style;
  DWORD ex_style;
};

std::optional<WindowClass> ClassFor(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button: return WindowClass{L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::CheckBox: return WindowClass{L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::Edit:
      return WindowClass{L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::DropDown:
      return WindowClass{L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0};
    case ControlKind::Label: return WindowClass{L"STATIC", SS_LEFT, 0};
    case ControlKind::Tab: return WindowClass{WC_TABCONTROLW, WS_CLIPSIBLINGS | WS_TABSTOP, 0};
    default: return std::nullopt;  // the roster has its own maker; the others have no window
  }
}

void SetText(HWND window, const std::string& text) {
  SetWindowTextW(window, Wide(text).c_str());
}

std::string TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return Narrow(text);
}

void AddItems(HWND window, const ControlSpec& spec) {
  if (spec.kind == ControlKind::DropDown) {
    for (const std::string& item : spec.items) {
      SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    }
  } else if (spec.kind == ControlKind::Tab) {
    for (std::size_t i = 0; i < spec.items.size(); ++i) {
      std::wstring label = Wide(spec.items[i]);
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = label.data();
      SendMessageW(window, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
  }
}

}  // namespace

void ChildControls::Create(HWND parent, const Form& form, HFONT font,
                           const std::function<HWND(const ControlSpec&, int id)>& make_roster) {
  const auto& specs = form.controls();
  const ControlSpec* tab = form.Find(kTabControl);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
  for (std::size_t index = 0; index < specs.size(); ++index) {
    const ControlSpec& spec = specs[index];
    const int id = ControlId(index);
    HWND window = nullptr;
    if (spec.kind == ControlKind::List) {
      window = make_roster(spec, id);
    } else if (auto cls = ClassFor(spec.kind)) {
      const bool on_page = spec.page != 0 && tab;
      const int x = on_page ? tab->x + spec.x : spec.x;
      const int y = on_page ? tab->y + spec.y : spec.y;
      const int height = spec.kind == ControlKind::DropDown ? kDropDownListHeight : spec.height;
      // Page controls start hidden; ShowPage shows the first page.
      const DWORD visible = on_page ? 0 : WS_VISIBLE;
      // A control placed outside the window cannot be seen, so Tab does not take the focus there.
      const DWORD style = x >= kMainWindowWidth ? cls->style & ~WS_TABSTOP : cls->style;
      window = CreateWindowExW(cls->ex_style, cls->name, Wide(spec.caption).c_str(),
                               WS_CHILD | visible | style, x, y, spec.width, height, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    }
    if (!window) continue;
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    AddItems(window, spec);
    by_name_[spec.name] = controls_.size();
    by_id_[id] = controls_.size();
    controls_.push_back({&spec, window});
    ApplyFromForm(form, spec.name);
  }
  // The tab control lies under the controls of its pages.
  if (HWND tab_window = Window(kTabControl)) {
    SetWindowPos(tab_window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  ShowPage(1);
}

HWND ChildControls::Window(const std::string& name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : controls_[it->second].window;
}

const ControlSpec* ChildControls::SpecOf(int id) const {
  auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : controls_[it->second].spec;
}

const ControlSpec* ChildControls::SpecOf(const std::string& name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : controls_[it->second].spec;
}

void ChildControls::ShowPage(int page) {
  for (const Control& control : controls_) {
    if (control.spec->page == 0) continue;
    ShowWindow(control.window, control.spec->page == page ? SW_SHOWNA : SW_HIDE);
  }
}

void ChildControls::ApplyFromForm(const Form& form, const std::string& name) {
  const ControlSpec* spec = SpecOf(name);
  if (!spec) return;
  HWND window = Window(name);
  switch (spec->kind) {
    case ControlKind::Edit:
    case ControlKind::DropDown: {
      // Only a real change is written, so that typing is never disturbed by its own echo.
      const std::string text = form.Text(name);
      if (TextOf(window) != text) SetText(window, text);
      break;
    }
    case ControlKind::CheckBox:
      SendMessageW(window, BM_SETCHECK, form.Checked(name) ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    default: break;
  }
}

}  // namespace orvo::ui::win32
