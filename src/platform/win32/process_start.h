#pragma once
// Starting a process without a shell: the one place that calls CreateProcessW. Used by the
// desktop (programs chosen by the operator) and by the component's installation (regsvr32).

#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32/handles.h"

namespace orvo::platform::win32 {

struct StartedProcess {
  UniqueHandle process;
  UniqueHandle thread;
  DWORD pid = 0;
};

struct StartRequest {
  // The program file; empty to let Windows find the first word of `command_line` on its search
  // path (how a system tool such as regsvr32 is named).
  std::wstring program;
  // The whole command line; by convention its first word is the program, quoted.
  std::wstring command_line;
  // The new process's current folder; empty for the caller's own.
  std::wstring working_dir;
  bool shown = true;
};

// Starts the process with no inherited handles; nullopt when it cannot start.
std::optional<StartedProcess> StartProcess(const StartRequest& request);

// `path` in double quotes, so that a folder with spaces stays one word of a command line.
std::wstring Quoted(const std::wstring& path);

}  // namespace orvo::platform::win32
