#include "ui/console/snapshot.h"

#include <filesystem>

#include "text/utf8_path.h"
#include "vision/png.h"
#include "vision/windows_name.h"

namespace orvo::console {

namespace {

constexpr const char* kClientExe = "zhengtu.dat";

std::string Join(const std::string& folder, const std::string& file) {
  return folder.empty() || folder.back() == '/' || folder.back() == '\\' ? folder + file
                                                                         : folder + "/" + file;
}

bool WriteCapture(platform::Desktop& desktop, platform::WindowHandle window, const std::string& path) {
  const std::optional<vision::Rect> area = desktop.ClientRect(window);
  if (!area) return false;
  vision::Image image;
  if (!desktop.Capture(window, *area, image)) return false;
  return vision::WritePng(image, path);
}

}  // namespace

std::vector<platform::ProcessId> ClientProcesses(platform::Desktop& desktop) {
  std::vector<platform::ProcessId> pids;
  const auto processes = desktop.Processes();
  if (!processes) return pids;
  for (const auto& p : *processes)
    if (vision::FoldAsciiCase(p.exe_name) == kClientExe) pids.push_back(p.pid);
  return pids;
}

platform::WindowHandle ClientWindow(platform::Desktop& desktop, platform::ProcessId pid) {
  for (const auto& info : desktop.TopLevelWindows())
    if (info.pid == pid) return info.root_owner;
  return 0;
}

std::vector<std::string> WriteSnapshots(platform::Desktop& desktop, const std::string& folder,
                                        const std::string& name) {
  std::error_code ignored;
  std::filesystem::create_directories(text::PathFromUtf8(folder), ignored);
  std::vector<std::string> written;
  const std::string screen = Join(folder, name + "-screen.png");
  if (WriteCapture(desktop, 0, screen)) written.push_back(screen);
  int k = 0;
  for (platform::ProcessId pid : ClientProcesses(desktop)) {
    ++k;
    const platform::WindowHandle window = ClientWindow(desktop, pid);
    const std::string path = Join(folder, name + "-client" + std::to_string(k) + ".png");
    if (window != 0 && WriteCapture(desktop, window, path)) written.push_back(path);
  }
  return written;
}

}  // namespace orvo::console
