#pragma once
// The desktop Orvo runs on: processes, top-level windows and their titles, capture of a window's
// client area or of the screen, and input injection. Implemented by Win32Desktop (the real
// machine) and SimDesktop (simulated processes, windows and game clients).
//
// Every method may be called from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/window_handle.h"
#include "vision/image.h"

namespace orvo::platform {

using orvo::WindowHandle;
using ProcessId = std::uint32_t;

struct ProcessEntry {
  ProcessId pid = 0;
  std::string exe_name;  // file name of the executable, no folder
};

struct WindowInfo {
  WindowHandle handle = 0;
  ProcessId pid = 0;
  std::uint32_t thread_id = 0;
  std::string title;
  std::string class_name;      // at most 49 characters
  WindowHandle root_owner = 0;  // top of the owner chain; the window itself when it has no owner
};

// One input event. Mouse positions are client pixels of the target window, or screen pixels when
// the target is 0; buttons and keys act at the current mouse position.
struct InputEvent {
  enum class Kind { MouseMove, LeftDown, LeftUp, RightDown, RightUp, WheelDown, KeyDown, KeyUp, Text };
  Kind kind = Kind::MouseMove;
  int x = 0, y = 0;      // MouseMove
  int key = 0;           // KeyDown / KeyUp: virtual-key code
  std::string text;      // Text: UTF-8, typed as characters
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Processes in snapshot order; nullopt when no snapshot can be taken.
  virtual std::optional<std::vector<ProcessEntry>> Processes() = 0;
  // Starts a program file (never through a shell) with `working_dir` as its folder and a shown
  // or hidden window; waits at most 1000 ms for it to become idle. nullopt when it cannot start.
  virtual std::optional<ProcessId> StartProgram(const std::string& path,
                                                const std::string& working_dir, bool shown) = 0;
  // Opens the process for termination and ends it; true when the end was reported as done.
  virtual bool TerminateProcess(ProcessId pid, std::uint32_t exit_code) = 0;

  // Top-level windows in the system's enumeration order.
  virtual std::vector<WindowInfo> TopLevelWindows() = 0;
  virtual bool IsWindow(WindowHandle window) = 0;
  virtual std::optional<std::string> WindowTitle(WindowHandle window) = 0;
  virtual bool SetWindowTitle(WindowHandle window, const std::string& title) = 0;
  // Size of the window's client area (of the screen for window 0).
  virtual std::optional<vision::Rect> ClientRect(WindowHandle window) = 0;

  // Copies the part of `region` that lies inside the client area (the screen for window 0) into
  // `out`; returns the rectangle actually copied (in the same coordinates), nullopt when nothing.
  virtual std::optional<vision::Rect> Capture(WindowHandle window, const vision::Rect& region,
                                              vision::Image& out) = 0;
  // Injects one input event into the window (the screen for window 0); false when it is gone.
  // Text is typed only into a window it names: Text for window 0 (whatever has the focus) is
  // refused with false.
  virtual bool SendInput(WindowHandle window, const InputEvent& event) = 0;

  // The temporary folder, with a trailing separator.
  virtual std::string TempFolder() = 0;
};

}  // namespace orvo::platform
