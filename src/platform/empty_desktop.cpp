#include "platform/empty_desktop.h"

#include <algorithm>
#include <filesystem>

#include "text/utf8_path.h"

namespace orvo::platform {

std::optional<std::vector<ProcessEntry>> EmptyDesktop::Processes() {
  return std::vector<ProcessEntry>{};
}

// Nothing can be started on an empty desktop.
std::optional<ProcessId> EmptyDesktop::StartProgram(const std::string&, const std::string&, bool) {
  return std::nullopt;
}

bool EmptyDesktop::TerminateProcess(ProcessId, std::uint32_t) { return false; }

std::vector<WindowInfo> EmptyDesktop::TopLevelWindows() { return {}; }

bool EmptyDesktop::IsWindow(WindowHandle) { return false; }

std::optional<std::string> EmptyDesktop::WindowTitle(WindowHandle) { return std::nullopt; }

bool EmptyDesktop::SetWindowTitle(WindowHandle, const std::string&) { return false; }

std::optional<vision::Rect> EmptyDesktop::ClientRect(WindowHandle window) {
  if (window != 0) return std::nullopt;
  return vision::Rect{0, 0, kScreenWidth - 1, kScreenHeight - 1};
}

std::optional<vision::Rect> EmptyDesktop::Capture(WindowHandle window, const vision::Rect& region,
                                                  vision::Image& out) {
  if (window != 0) return std::nullopt;
  const vision::Rect copied{std::max(region.x1, 0), std::max(region.y1, 0),
                            std::min(region.x2, kScreenWidth - 1),
                            std::min(region.y2, kScreenHeight - 1)};
  if (copied.empty()) return std::nullopt;
  out = vision::Image(copied.width(), copied.height());
  return copied;
}

bool EmptyDesktop::SendInput(WindowHandle window, const InputEvent&) { return window == 0; }

std::string EmptyDesktop::TempFolder() {
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) return {};
  std::string folder = text::Utf8FromPath(temp);
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  if (!folder.empty() && folder.back() != separator && folder.back() != '/') folder += separator;
  return folder;
}

}  // namespace orvo::platform
