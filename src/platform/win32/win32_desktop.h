#pragma once
// The real Windows desktop behind platform::Desktop.
//
// Input is posted, not sent through the system's input queue: a mouse or key event for a window
// becomes the window message it would have produced (WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_KEYDOWN,
// WM_CHAR, …) posted to that window, with the mouse position remembered per window. Many game
// windows can then be driven at once, in the background, without moving the operator's mouse or
// needing the foreground. Only events for window 0 (the screen) go through SendInput, because
// the screen has no window to post to; they move the real mouse and act wherever it is. Text is
// never typed into the screen: it would go to whatever has the focus, maybe another program.
//
// Capture (capture_sources.h has one class per method):
//  - a window, by default: PrintWindow first, so that covered or background windows are
//    captured as they are, GPU-drawn ones included (Windows 8.1 and later); where the print
//    fails or is wholly black the window is copied from its device context instead (BitBlt),
//    and on every later capture too once that copy has shown something where the print was
//    black (the window does not paint for PrintWindow: under Wine, every other process's
//    window);
//  - a window, made with CaptureMethod::WindowDc: always from its device context;
//  - the screen (window 0, the unbound UiPlugin): from the screen's device context.
//
// The automation component's display modes of BindWindowEx map onto these as follows (the
// engine, plugin/engine_plugin.h, checks the mode texts and binds): "gdi", "gdi2", "dx", "dx2"
// and "dx3" are the background captures of the bound window, which is the PrintWindow-first
// method above; "normal" (the component's foreground capture, the screen where the window is)
// is taken as the same background capture, because a copy of the screen would show whatever
// covers the window; an unbound object captures the screen.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>

#include "platform/desktop.h"

namespace orvo::platform::win32 {

enum class CaptureMethod { PrintWindow, WindowDc };

class Win32Desktop final : public Desktop {
 public:
  explicit Win32Desktop(CaptureMethod capture = CaptureMethod::PrintWindow) : capture_(capture) {}

  std::optional<std::vector<ProcessEntry>> Processes() override;
  std::optional<ProcessId> StartProgram(const std::string& path, const std::string& working_dir,
                                        bool shown) override;
  bool TerminateProcess(ProcessId pid, std::uint32_t exit_code) override;

  std::vector<WindowInfo> TopLevelWindows() override;
  bool IsWindow(WindowHandle window) override;
  std::optional<std::string> WindowTitle(WindowHandle window) override;
  bool SetWindowTitle(WindowHandle window, const std::string& title) override;
  std::optional<vision::Rect> ClientRect(WindowHandle window) override;

  std::optional<vision::Rect> Capture(WindowHandle window, const vision::Rect& region,
                                      vision::Image& out) override;
  bool SendInput(WindowHandle window, const InputEvent& event) override;

  std::string TempFolder() override;

 private:
  // A button's last press, for telling a double click.
  struct Press {
    std::uint64_t at_ms = 0;
    int x = 0, y = 0;
    bool may_pair = false;  // the next press within reach makes a double click
  };
  struct MouseState {
    int x = 0, y = 0;
    bool left = false, right = false;
    Press last_left, last_right;
  };
  bool PostInput(WindowHandle window, const InputEvent& event);
  // Whether a press at (x, y) is the second of a double click, for a window that wants them;
  // records it in `last`.
  static bool SecondPress(bool wanted, Press& last, int x, int y);
  bool InjectScreenInput(const InputEvent& event);
  // Whether the window was found not to paint for PrintWindow.
  bool PrintsNothing(WindowHandle window);

  const CaptureMethod capture_;
  std::mutex mouse_mutex_;
  // The last position and buttons per window; window 0 is the screen.
  std::map<WindowHandle, MouseState> mouse_;
  std::mutex capture_mutex_;
  std::set<WindowHandle> prints_nothing_;  // windows copied from their device context
};

// The temporary folder as GetTempPathW gives it, with a trailing backslash.
std::string TempFolderPath();

}  // namespace orvo::platform::win32
