#pragma once
// Helpers of the Windows tests: folders, files, polling for another process, child processes
// with extra environment variables, and the stand-in component's registration.

#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/win32/handles.h"

namespace orvo::win32_tests {

// The folder holding the test program (the stand-in DLL, the helper programs and orvo.exe are
// built beside it), with a trailing backslash.
std::wstring ProgramFolder();
// A new empty folder of that name inside the temporary folder, with a trailing backslash.
std::wstring FreshFolder(const std::wstring& name);

std::string ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);

// Polls `done` until it holds or `timeout` passes (for things another process does).
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Sets environment variables for the scope (children started meanwhile inherit them); an
// empty optional removes the variable.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(std::map<std::wstring, std::optional<std::wstring>> values);
  ~ScopedEnvironment();

 private:
  std::map<std::wstring, std::optional<std::wstring>> saved_;
};

// A child process started from a command line, with its handles.
struct Child {
  platform::win32::UniqueHandle process;
  DWORD pid = 0;
  // Waits for the end; the exit code, or nullopt when it did not end in time.
  std::optional<DWORD> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(30));
};
Child StartChild(const std::wstring& command_line, const std::wstring& working_dir);

// The stand-in component (standin_dm.dll beside the tests).
std::wstring StandInPath();
// Registers the DLL at `path` as dm.dmsoft, as regsvr32 would.
bool RegisterComponent(const std::wstring& path);
// Removes dm.dmsoft's registration, whatever DLL it names.
void UnregisterComponent();
// The library file registered for dm.dmsoft, empty when none.
std::wstring RegisteredComponentPath();

}  // namespace orvo::win32_tests
