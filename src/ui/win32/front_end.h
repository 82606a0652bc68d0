#pragma once
// orvo.exe from start to end: the host and desktop, the plugin backend the settings choose (the
// component dm.dmsoft by default), the application (whose 202 plugin objects may install the
// component and end the process here), the main window and its message loop.
//
// Settings for tests, besides the plugin choice (app/plugin_choice.h), read only by a build with
// the tests (ORVO_TEST_HOOKS):
//  - ORVO_MESSAGE_LOG: message boxes are written to that file instead of shown (win32_host.h);
//  - ORVO_COMPONENT_LIBRARY: a library file installed in place of the carried dm.dll.

#include <windows.h>

#include <string>
#include <vector>

namespace orvo::ui::win32 {

inline constexpr const wchar_t* kComponentLibraryVariable = L"ORVO_COMPONENT_LIBRARY";

// Runs orvo.exe with its command-line arguments (UTF-8, without the program name); returns the
// exit code.
int RunFrontEnd(HINSTANCE instance, const std::vector<std::string>& args);

}  // namespace orvo::ui::win32
