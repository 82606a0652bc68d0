#include "platform/win32/process_start.h"

#include <vector>

namespace orvo::platform::win32 {

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

std::optional<StartedProcess> StartProcess(const StartRequest& request) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = request.shown ? SW_SHOWNORMAL : SW_HIDE;
  PROCESS_INFORMATION info{};
  // CreateProcessW may write into its command line, so it gets a private copy.
  std::vector<wchar_t> command(request.command_line.begin(), request.command_line.end());
  command.push_back(L'\0');
  const BOOL started = CreateProcessW(
      request.program.empty() ? nullptr : request.program.c_str(), command.data(), nullptr,
      nullptr, /*inherit handles*/ FALSE, 0, nullptr,
      request.working_dir.empty() ? nullptr : request.working_dir.c_str(), &startup, &info);
  if (!started) return std::nullopt;
  StartedProcess result;
  result.process.reset(info.hProcess);
  result.thread.reset(info.hThread);
  result.pid = info.dwProcessId;
  return result;
}

}  // namespace orvo::platform::win32
