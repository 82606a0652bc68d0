#include "win32_test_support.h"

#include <thread>
#include <vector>

namespace orvo::win32_tests {

using platform::win32::UniqueHandle;

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

namespace {
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(folder + name + L"\\");
      } else {
        DeleteFileW((folder + name).c_str());
      }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}
}  // namespace

std::wstring FreshFolder(const std::wstring& name) {
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  std::wstring folder = std::wstring(temp) + name + L"\\";
  RemoveTree(folder);
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

std::string ReadFileBytes(const std::wstring& path) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return {};
  std::string bytes;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    bytes.append(buffer, read);
  }
  return bytes;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  if (file) WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

namespace {
std::optional<std::wstring> GetVariable(const std::wstring& name) {
  std::vector<wchar_t> buffer(32768);
  SetLastError(0);
  const DWORD length = GetEnvironmentVariableW(name.c_str(), buffer.data(), 32768);
  if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  return std::wstring(buffer.data(), length);
}
void SetVariable(const std::wstring& name, const std::optional<std::wstring>& value) {
  SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
}
}  // namespace

ScopedEnvironment::ScopedEnvironment(std::map<std::wstring, std::optional<std::wstring>> values) {
  for (const auto& [name, value] : values) {
    saved_[name] = GetVariable(name);
    SetVariable(name, value);
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  for (const auto& [name, value] : saved_) SetVariable(name, value);
}

std::optional<DWORD> Child::Wait(std::chrono::milliseconds timeout) {
  if (WaitForSingleObject(process.get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.get(), &code);
  return code;
}

Child StartChild(const std::wstring& command_line, const std::wstring& working_dir) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::vector<wchar_t> command(command_line.begin(), command_line.end());
  command.push_back(L'\0');
  Child child;
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     working_dir.empty() ? nullptr : working_dir.c_str(), &startup, &info)) {
    CloseHandle(info.hThread);
    child.process.reset(info.hProcess);
    child.pid = info.dwProcessId;
  }
  return child;
}

std::wstring StandInPath() { return ProgramFolder() + L"standin_dm.dll"; }

bool RegisterComponent(const std::wstring& path) {
  HMODULE library = LoadLibraryW(path.c_str());
  if (!library) return false;
  using Register = HRESULT(WINAPI*)();
  auto reg = reinterpret_cast<Register>(
      reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")));
  const bool ok = reg && SUCCEEDED(reg());
  FreeLibrary(library);
  return ok;
}

namespace {
std::wstring ReadDefault(const std::wstring& key) {
  wchar_t value[MAX_PATH * 2];
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS) {
    return {};
  }
  return value;
}
}  // namespace

void UnregisterComponent() {
  const std::wstring clsid = ReadDefault(L"dm.dmsoft\\CLSID");
  RegDeleteTreeW(HKEY_CLASSES_ROOT, L"dm.dmsoft");
  if (!clsid.empty()) RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + clsid).c_str());
}

std::wstring RegisteredComponentPath() {
  const std::wstring clsid = ReadDefault(L"dm.dmsoft\\CLSID");
  if (clsid.empty()) return {};
  return ReadDefault(L"CLSID\\" + clsid + L"\\InprocServer32");
}

}  // namespace orvo::win32_tests
