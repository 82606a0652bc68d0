#pragma once
// A desktop with nothing on it: no processes, no windows, a black 1920 × 1080 screen that takes
// no input. The console front end runs on it until a simulated desktop is chosen; it lets every
// handler run without a game.

#include "platform/desktop.h"

namespace orvo::platform {

class EmptyDesktop : public Desktop {
 public:
  static constexpr int kScreenWidth = 1920;
  static constexpr int kScreenHeight = 1080;

  std::optional<std::vector<ProcessEntry>> Processes() override;
  std::optional<ProcessId> StartProgram(const std::string& path, const std::string& working_dir,
                                        bool shown) override;
  bool TerminateProcess(ProcessId pid, std::uint32_t exit_code) override;
  std::vector<WindowInfo> TopLevelWindows() override;
  bool IsWindow(WindowHandle window) override;
  std::optional<std::string> WindowTitle(WindowHandle window) override;
  bool SetWindowTitle(WindowHandle window, const std::string& title) override;
  std::optional<vision::Rect> ClientRect(WindowHandle window) override;
  std::optional<vision::Rect> Capture(WindowHandle window, const vision::Rect& region,
                                      vision::Image& out) override;
  bool SendInput(WindowHandle window, const InputEvent& event) override;
  std::string TempFolder() override;
};

}  // namespace orvo::platform
