// Win32Desktop: process snapshots, starting programs, ending processes.
#include <windows.h>
#include <tlhelp32.h>

#include "platform/win32/handles.h"
#include "platform/win32/process_start.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_desktop.h"

namespace orvo::platform::win32 {

namespace {
// How long a started program may take to become ready for input before StartProgram returns.
constexpr DWORD kInputIdleMs = 1000;
}  // namespace

std::optional<std::vector<ProcessEntry>> Win32Desktop::Processes() {
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return std::nullopt;
  std::vector<ProcessEntry> processes;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    processes.push_back({entry.th32ProcessID, Narrow(entry.szExeFile)});
  }
  return processes;
}

std::optional<ProcessId> Win32Desktop::StartProgram(const std::string& path,
                                                    const std::string& working_dir, bool shown) {
  StartRequest request;
  request.program = Wide(path);
  request.command_line = Quoted(request.program);
  request.working_dir = Wide(working_dir);
  request.shown = shown;
  std::optional<StartedProcess> started = StartProcess(request);
  if (!started) return std::nullopt;
  WaitForInputIdle(started->process.get(), kInputIdleMs);
  return started->pid;
}

bool Win32Desktop::TerminateProcess(ProcessId pid, std::uint32_t exit_code) {
  UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, pid));
  if (!process) return false;
  return ::TerminateProcess(process.get(), exit_code) != FALSE;
}

}  // namespace orvo::platform::win32
