#include "ui/win32/win32_host.h"

#include <commdlg.h>

#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/wide.h"
#include "text/text.h"

namespace orvo::ui::win32 {

using platform::win32::Narrow;
using platform::win32::UniqueHandle;
using platform::win32::Wide;

namespace {

std::optional<std::wstring> MessageLogPath() {
#ifndef ORVO_TEST_HOOKS
  return std::nullopt;  // the program that ships always shows its messages
#else
  wchar_t path[MAX_PATH * 2];
  const DWORD length = GetEnvironmentVariableW(kMessageLogVariable, path, MAX_PATH * 2);
  if (length == 0 || length >= MAX_PATH * 2) return std::nullopt;
  return std::wstring(path, length);
#endif
}

void AppendToFile(const std::wstring& path, const std::string& bytes) {
  UniqueHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (file) WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string FolderOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return Narrow(slash == std::wstring::npos ? std::wstring() : path.substr(0, slash));
}

}  // namespace

std::string MessageLogLine(const std::string& text, const std::string& title, int style) {
  std::string escaped;
  for (char c : text) {
    if (c == '\n') escaped += "\\n";
    else if (c != '\r') escaped += c;
  }
  return std::to_string(style) + "\t" + title + "\t" + escaped + "\n";
}

void Win32Host::ShowMessage(const std::string& text, const std::string& title, int style) {
  if (auto log = MessageLogPath()) {
    AppendToFile(*log, MessageLogLine(text, title, style));
    return;
  }
  // Owned by the main window, a box opens over it and keeps it from clicks until closed; a
  // window of another thread must not be made to wait for this one.
  HWND owner = owner_.load();
  if (owner && GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) owner = nullptr;
  MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), static_cast<UINT>(style));
}

std::wstring DialogFilter(const std::string& filter) {
  std::wstring pieces;
  for (const std::string& piece : text::Split(filter, "|")) {
    pieces += Wide(piece);
    pieces += L'\0';
  }
  pieces += L'\0';
  return pieces;
}

std::optional<std::string> Win32Host::ChooseFile(const std::string& initial_folder,
                                                 const std::string& filter) {
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring filters = DialogFilter(filter);
  const std::wstring folder = Wide(initial_folder);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner_.load();
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  // The current directory stays where it was: settings and relative names keep their meaning.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return Narrow(file.data());
}

std::string Win32Host::RunDirectory() {
  std::vector<wchar_t> path(32768);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  return FolderOf(std::wstring(path.data(), length));
}

std::string Win32Host::CurrentDirectory() {
  std::vector<wchar_t> path(32768);
  const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
  return Narrow(std::wstring(path.data(), length < path.size() ? length : 0));
}

void Win32Host::EndProcess(int code) {
  ::TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
  ExitProcess(static_cast<UINT>(code));  // not reached
}

}  // namespace orvo::ui::win32
