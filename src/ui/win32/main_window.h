#pragma once
// orvo.exe's main window: a view of the application's Form. Every control of the table at its
// place, the tab control's pages, the balloon tooltips, the roster list. The operator's input
// goes into the Form and to the click handlers; the Form's changes, made on any thread, come
// back through a queue drained on the UI thread, so a worker never waits for the window.

#include <windows.h>
#include <commctrl.h>

#include "app/application.h"
#include "platform/win32/handles.h"
#include "ui/form.h"
#include "ui/win32/child_controls.h"
#include "ui/win32/roster_list.h"
#include "ui/win32/ui_queue.h"
#include "ui/win32/win32_host.h"

namespace orvo::ui::win32 {

inline constexpr const wchar_t* kMainWindowClass = L"OrvoMainWindow";

class MainWindow final : private FormObserver {
 public:
  MainWindow(app::Application& app, Win32Host& host) : app_(app), host_(host) {}
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window (which runs the window-created routine) and shows it; false when it
  // cannot be made.
  bool Create(HINSTANCE instance, int show);
  HWND window() const { return window_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  void OnCreate();
  void OnDestroy();
  void OnCommand(int id, int code);
  LRESULT OnNotify(const NMHDR& header);
  void OnRosterItemChanged(const NMLISTVIEW& change);
  void ShowMenu(LPARAM at);
  // As a dialog does: the control that had the focus when the window was left gets it back when
  // the window is active again (after a message box or a file dialog, say), the first control
  // at the start; else the focus sits on the window itself, where Tab moves nothing.
  void OnActivate(WPARAM w);

  // FormObserver: copies what changed and queues it for the UI thread.
  void OnRowsCleared() override;
  void OnRowAdded(int row, const RosterRow& contents) override;
  void OnCellChanged(int row, int column, const std::string& text) override;
  void OnTickChanged(int row, bool ticked) override;
  void OnSelectionChanged(int row) override;
  void OnControlChanged(const std::string& name) override;
  // Runs `apply` on the UI thread with the controls' own notifications ignored meanwhile.
  void Queue(std::function<void()> apply);

  app::Application& app_;
  Win32Host& host_;
  HWND window_ = nullptr;
  HWND focus_ = nullptr;  // the control that had the focus when the window was last left
  UiQueue queue_;
  ChildControls controls_;
  RosterList roster_;
  platform::win32::GdiObject<HFONT> font_;
  HMENU menu_ = nullptr;
  bool observing_ = false;
  int applying_ = 0;  // > 0 while the view writes the Form's state into the controls
};

}  // namespace orvo::ui::win32
