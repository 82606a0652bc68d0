#include "plugin/win32/component_installer.h"

#include <windows.h>

#include <cstdlib>
#include <optional>

#include "platform/win32/handles.h"
#include "platform/win32/process_start.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_desktop.h"
#include "plugin/win32/embedded_component.h"

namespace orvo::plugin::win32 {

using platform::win32::Narrow;
using platform::win32::UniqueHandle;
using platform::win32::Wide;

namespace {

std::optional<std::vector<std::byte>> ReadWholeFile(const std::string& path) {
  UniqueHandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0) return std::nullopt;
  std::vector<std::byte> bytes(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
      read != bytes.size()) {
    return std::nullopt;
  }
  return bytes;
}

// The library to install: the settings' file, else the carried one; nullopt when neither.
std::optional<std::vector<std::byte>> LibraryBytes(const InstallerSettings& settings) {
  if (!settings.library_file.empty()) return ReadWholeFile(settings.library_file);
  const std::span<const std::byte> carried = EmbeddedComponent();
  if (carried.empty()) return std::nullopt;
  return std::vector<std::byte>(carried.begin(), carried.end());
}

// Creates or replaces the file; a failed write shows later as a failed registration.
void WriteWholeFile(const std::string& path, const std::vector<std::byte>& bytes) {
  UniqueHandle file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  DWORD written = 0;
  WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Starts the program hidden with the command line and waits for it to end; false when it cannot
// start.
bool RunHiddenAndWait(const std::string& program, const std::string& command_line) {
  platform::win32::StartRequest request;
  request.program = Wide(program);
  request.command_line = Wide(command_line);
  request.shown = false;
  auto started = platform::win32::StartProcess(request);
  if (!started) return false;
  WaitForSingleObject(started->process.get(), INFINITE);
  return true;
}

[[noreturn]] void EndWith(const InstallerSettings& settings, const char* text, int style) {
  settings.show_message(text, kInstallTitle, style);
  settings.end_process(0);
  std::abort();  // end_process never returns
}

}  // namespace

std::string ComponentTargetPath(const std::string& temp_folder) {
  std::string folder = temp_folder;
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder + "\\dm.dll";
}

std::string RegistrationCommand(const std::string& tool, const std::string& library) {
  return tool + " " + Narrow(platform::win32::Quoted(Wide(library))) + " -s";
}

std::string RegistrationProgram(const std::string& tool) {
  if (tool.find_first_of("\\/:") != std::string::npos) return tool;
  wchar_t system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  const bool has_extension = tool.ends_with(".exe") || tool.ends_with(".EXE");
  return Narrow(std::wstring(system, length)) + "\\" + tool + (has_extension ? "" : ".exe");
}

void InstallComponent(const InstallerSettings& settings) {
  const std::optional<std::vector<std::byte>> library = LibraryBytes(settings);
  if (!library) EndWith(settings, kNotCarriedText, kInstallIconError);
  const std::string target = ComponentTargetPath(platform::win32::TempFolderPath());
  WriteWholeFile(target, *library);
  const std::string program = RegistrationProgram(settings.registration_tool);
  if (program.empty() ||
      !RunHiddenAndWait(program, RegistrationCommand(settings.registration_tool, target))) {
    EndWith(settings, kRegistrationFailedText, kInstallIconError);
  }
  EndWith(settings, kInstalledText, kInstallIconInformation);
}

}  // namespace orvo::plugin::win32
