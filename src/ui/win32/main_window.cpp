#include "ui/win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include "platform/win32/wide.h"
#include "ui/controls.h"
#include "ui/win32/balloon_tooltips.h"

namespace orvo::ui::win32 {

using platform::win32::Narrow;
using platform::win32::Wide;

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The font of message boxes (on a Chinese Windows a CJK font; under Wine the linked one).
HFONT MakeUiFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return Narrow(text);
}

std::string SelectedItemText(HWND combo) {
  const LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return WindowText(combo);
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return Narrow(text);
}

bool RegisterWindowClass(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kMainWindowClass;
  wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The window's popup menu "菜单"; its items have no action.
HMENU MakeMenu(const ControlSpec* spec) {
  if (!spec) return nullptr;
  HMENU menu = CreatePopupMenu();
  UINT id = 1;
  for (const std::string& item : spec->items) AppendMenuW(menu, MF_STRING, id++, Wide(item).c_str());
  return menu;
}

}  // namespace

MainWindow::~MainWindow() {
  if (observing_) app_.form().RemoveObserver(this);
  queue_.SetWindow(nullptr);
  if (window_) DestroyWindow(window_);
  if (menu_) DestroyMenu(menu_);
}

bool MainWindow::Create(HINSTANCE instance, int show) {
  if (!RegisterWindowClass(instance, Proc)) return false;
  const HWND created = CreateWindowExW(0, kMainWindowClass, Wide(kMainWindowTitle).c_str(),
                                       kWindowStyle, kMainWindowX, kMainWindowY, kMainWindowWidth,
                                       kMainWindowHeight, nullptr, nullptr, instance, this);
  if (!created) return false;
  ShowWindow(window_, show);
  UpdateWindow(window_);
  return true;
}

LRESULT CALLBACK MainWindow::Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, w, l);
  return self->Handle(message, w, l);
}

LRESULT MainWindow::Handle(UINT message, WPARAM w, LPARAM l) {
  const HWND window = window_;
  switch (message) {
    case WM_CREATE: OnCreate(); return 0;
    case WM_COMMAND:
      if (l != 0) OnCommand(LOWORD(w), HIWORD(w));
      return 0;
    case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(l));
    case WM_CONTEXTMENU: ShowMenu(l); return 0;
    case WM_ACTIVATE: OnActivate(w); return 0;
    case kDrainQueueMessage: queue_.Drain(); return 0;
    case WM_CLOSE:
      // Every slot is stopped first, so that a handler waiting for one (the window's messages
      // run nested in its wait) returns at its next stop test and the process can end.
      app_.WindowClosing();
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

void MainWindow::OnCreate() {
  font_.reset(MakeUiFont());
  Form& form = app_.form();
  controls_.Create(window_, form, font_.get(), [&](const ControlSpec& spec, int id) {
    roster_.Create(window_, id, spec.x, spec.y, spec.width, spec.height, spec.items);
    return roster_.window();
  });
  for (const RosterRow& row : form.Rows()) roster_.InsertRow(roster_.RowCount(), row);
  menu_ = MakeMenu(form.Find("菜单"));
  host_.SetOwner(window_);
  queue_.SetWindow(window_);
  form.AddObserver(this);
  observing_ = true;
  // The window-created routine: tooltips first, then the application's part.
  AddBalloonTooltips(window_, controls_);
  app_.WindowCreated();
}

void MainWindow::OnActivate(WPARAM w) {
  if (LOWORD(w) == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (focus && IsChild(window_, focus)) focus_ = focus;
    return;
  }
  if (HIWORD(w) != 0) return;  // activated while minimized: nothing to focus yet
  HWND target = focus_ && IsWindow(focus_) && IsChild(window_, focus_) && IsWindowVisible(focus_)
                    ? focus_
                    : GetNextDlgTabItem(window_, nullptr, FALSE);
  if (target) SetFocus(target);
}

void MainWindow::OnDestroy() {
  // A message box about the settings files has no window left to sit over.
  host_.SetOwner(nullptr);
  app_.WindowDestroyed();
  app_.form().RemoveObserver(this);
  observing_ = false;
  queue_.SetWindow(nullptr);
  PostQuitMessage(0);
}

void MainWindow::OnCommand(int id, int code) {
  const ControlSpec* spec = controls_.SpecOf(id);
  if (!spec || applying_ > 0) return;
  HWND control = controls_.Window(spec->name);
  Form& form = app_.form();
  switch (spec->kind) {
    case ControlKind::Button:
      if (code == BN_CLICKED) app_.Click(spec->name);
      break;
    case ControlKind::CheckBox:
      if (code == BN_CLICKED) {
        form.SetChecked(spec->name, Button_GetCheck(control) == BST_CHECKED);
        app_.Click(spec->name);
      }
      break;
    case ControlKind::Edit:
      if (code == EN_CHANGE) form.SetText(spec->name, WindowText(control));
      break;
    case ControlKind::DropDown:
      if (code == CBN_SELCHANGE) form.SetText(spec->name, SelectedItemText(control));
      if (code == CBN_EDITCHANGE) form.SetText(spec->name, WindowText(control));
      break;
    default: break;
  }
}

LRESULT MainWindow::OnNotify(const NMHDR& header) {
  if (header.hwndFrom == roster_.window()) {
    if (header.code == LVN_ITEMCHANGED) {
      OnRosterItemChanged(reinterpret_cast<const NMLISTVIEW&>(header));
    } else if (header.code == NM_CLICK && applying_ == 0) {
      // A click on a check box ticks that row by itself (LVN_ITEMCHANGED); any other left
      // click on the roster is the roster's click handler.
      const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
      if (!roster_.OnCheckBox(click.ptAction)) app_.Click(kRosterControlName);
    }
    return 0;
  }
  if (header.hwndFrom == controls_.Window(kTabControl) && header.code == TCN_SELCHANGE) {
    controls_.ShowPage(TabCtrl_GetCurSel(header.hwndFrom) + 1);
  }
  return 0;
}

void MainWindow::OnRosterItemChanged(const NMLISTVIEW& change) {
  if (applying_ > 0 || change.iItem < 0 || !(change.uChanged & LVIF_STATE)) return;
  Form& form = app_.form();
  const UINT changed = change.uOldState ^ change.uNewState;
  // A state image of 0 is a row not yet given its box; from then on 1 is clear, 2 is ticked.
  if ((changed & LVIS_STATEIMAGEMASK) && (change.uOldState & LVIS_STATEIMAGEMASK)) {
    form.SetTicked(change.iItem, (change.uNewState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2));
  }
  if (changed & LVIS_SELECTED) {
    if (change.uNewState & LVIS_SELECTED) {
      form.SelectRow(change.iItem);
    } else if (form.SelectedRow() == change.iItem) {
      form.SelectRow(-1);
    }
  }
}

void MainWindow::ShowMenu(LPARAM at) {
  if (!menu_) return;
  TrackPopupMenu(menu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON, GET_X_LPARAM(at), GET_Y_LPARAM(at), 0,
                 window_, nullptr);
}

void MainWindow::Queue(std::function<void()> apply) {
  queue_.Post([this, apply = std::move(apply)] {
    ++applying_;
    apply();
    --applying_;
  });
}

void MainWindow::OnRowsCleared() {
  Queue([this] { roster_.Clear(); });
}
void MainWindow::OnRowAdded(int row, const RosterRow& contents) {
  Queue([this, row, contents] { roster_.InsertRow(row, contents); });
}
void MainWindow::OnCellChanged(int row, int column, const std::string& text) {
  Queue([this, row, column, text] { roster_.SetCell(row, column, text); });
}
void MainWindow::OnTickChanged(int row, bool ticked) {
  Queue([this, row, ticked] { roster_.SetTicked(row, ticked); });
}
void MainWindow::OnSelectionChanged(int row) {
  Queue([this, row] { roster_.Select(row); });
}
void MainWindow::OnControlChanged(const std::string& name) {
  Queue([this, name] { controls_.ApplyFromForm(app_.form(), name); });
}

}  // namespace orvo::ui::win32
