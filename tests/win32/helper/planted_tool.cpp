// A program planted under the name of a system tool: when started, it leaves "ran.txt" in its own
// folder and ends, so a test can tell whether it was the one that ran.
#include <windows.h>

#include <string>

int wmain() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  std::wstring mark(path, length);
  mark.erase(mark.find_last_of(L'\\') + 1);
  mark += L"ran.txt";
  HANDLE file = CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  CloseHandle(file);
  return 0;
}
