#pragma once
// The Host of orvo.exe: Win32 message boxes and file-open dialogs, the program's folders, and
// ending the process.
//
// Recording message boxes (builds with the tests only, ORVO_TEST_HOOKS): when the environment
// variable ORVO_MESSAGE_LOG names a file, a message box is not shown; one line
// "style<TAB>title<TAB>text" (UTF-8, line ends inside the text written as \n) is appended to
// that file and the call returns at once, as if the operator had closed the box. Tests of
// orvo.exe read that file instead of clicking boxes away.

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>

#include "runtime/host.h"

namespace orvo::ui::win32 {

inline constexpr const wchar_t* kMessageLogVariable = L"ORVO_MESSAGE_LOG";

class Win32Host final : public runtime::Host {
 public:
  // The window that owns file dialogs and message boxes (the main window once it exists). A
  // message box shown by another thread than the owner's has no owner.
  void SetOwner(HWND owner) { owner_ = owner; }

  void ShowMessage(const std::string& text, const std::string& title, int style) override;
  std::optional<std::string> ChooseFile(const std::string& initial_folder,
                                        const std::string& filter) override;
  std::string RunDirectory() override;
  std::string CurrentDirectory() override;
  // Ends the process at once (TerminateProcess on itself): no DLL of the component gets a
  // chance to hang the end in its detach code, and no worker is waited for.
  [[noreturn]] void EndProcess(int code) override;

 private:
  // Set and read on the UI thread; other threads only compare its thread with their own.
  std::atomic<HWND> owner_ = nullptr;
};

// "name|pattern|name|pattern" as the file dialog wants it: pieces separated by NULs, ending in
// two NULs.
std::wstring DialogFilter(const std::string& filter);

// The line a recorded message box appends to the log.
std::string MessageLogLine(const std::string& text, const std::string& title, int style);

}  // namespace orvo::ui::win32
