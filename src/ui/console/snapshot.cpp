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

// Writes the picture of a window's client area into `files`, unless it cannot be captured.
void WriteCapture(platform::Desktop& desktop, platform::WindowHandle window, const std::string& path,
                  SnapshotFiles& files) {
  const std::optional<vision::Rect> area = desktop.ClientRect(window);
  if (!area) return;
  vision::Image image;
  if (!desktop.Capture(window, *area, image)) return;
  (vision::WritePng(image, path) ? files.written : files.failed).push_back(path);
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

std::string MakeSnapshotFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(text::PathFromUtf8(folder), error);
  return error ? error.message() : std::string();
}

SnapshotFiles WriteSnapshots(platform::Desktop& desktop, const std::string& folder,
                             const std::string& name) {
  MakeSnapshotFolder(folder);
  SnapshotFiles files;
  WriteCapture(desktop, 0, Join(folder, name + "-screen.png"), files);
  int k = 0;
  for (platform::ProcessId pid : ClientProcesses(desktop)) {
    ++k;
    const platform::WindowHandle window = ClientWindow(desktop, pid);
    const std::string path = Join(folder, name + "-client" + std::to_string(k) + ".png");
    if (window != 0) WriteCapture(desktop, window, path, files);
  }
  return files;
}

}  // namespace orvo::console
