#pragma once
// orvo.exe as the tests drive it: started in a folder of its own with its message boxes
// recorded to a file, its main window found, its controls reached by name through real window
// messages, and its roster read back across the process boundary.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "win32_test_support.h"

namespace orvo::win32_tests {

// How orvo.exe's message boxes reach the test.
enum class MessageBoxes {
  Recorded,  // written to folder\messages.txt instead of shown (Messages())
  Shown,     // shown as real windows, for the test to find and close (WaitForDialog())
};

class OrvoProcess {
 public:
  // Starts orvo.exe with `args` in `folder`.
  OrvoProcess(const std::wstring& folder, const std::wstring& args,
              MessageBoxes boxes = MessageBoxes::Recorded);
  ~OrvoProcess();

  // Waits for the end; the exit code, or nullopt when it did not end in time.
  std::optional<DWORD> WaitForExit();
  // The recorded message boxes, one "style\ttitle\ttext" line each.
  std::string Messages() const;

  // Waits for the main window; nullptr when it did not appear (or the process ended first).
  HWND WaitForMainWindow();
  HWND main_window() const { return main_; }
  // A control of the main window by its name in the form.
  HWND Control(const std::string& name) const;

  // Real window messages, as the operator's clicks would produce them.
  void Click(const std::string& name) const;  // BM_CLICK, posted
  void ClickAt(HWND window, int x, int y) const;  // left button down and up, posted

  // The roster, read through the list control's own messages.
  int RowCount() const;
  bool Ticked(int row) const;
  std::string Cell(int row, int column) const;
  RECT RowRect(int row) const;

  // A file-open dialog or message box of the program, once it shows; nullptr when none appears.
  HWND WaitForFileDialog() const;
  HWND WaitForDialog() const { return WaitForFileDialog(); }

  // The window that has the keyboard focus in orvo.exe's UI thread.
  HWND Focus() const;

 private:
  // Memory inside orvo.exe for the list messages that take a pointer.
  struct RemoteBuffer;

  std::wstring folder_;
  Child child_;
  HWND main_ = nullptr;
};

// The text of the ANSI code page, as an account file holds it.
std::string ToAnsi(const std::wstring& text);

}  // namespace orvo::win32_tests
