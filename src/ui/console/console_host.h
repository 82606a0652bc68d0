#pragma once
// The Host of the console front end: message boxes are printed (title line, then text line),
// file-open dialogs answer what the script's `dialog` commands queued, and ending the process
// flushes the output and ends at once, without running any exit routine.

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "runtime/host.h"
#include "ui/console/console_output.h"

namespace orvo::console {

class ConsoleHost : public runtime::Host {
 public:
  // `end` runs in EndProcess before the process ends (tests throw from it); null: none.
  explicit ConsoleHost(ConsoleOutput& out, std::function<void(int)> end = nullptr);

  void ShowMessage(const std::string& text, const std::string& title, int style) override;
  // The oldest queued answer; with none queued the dialog is cancelled.
  std::optional<std::string> ChooseFile(const std::string& initial_folder,
                                        const std::string& filter) override;
  std::string RunDirectory() override;
  std::string CurrentDirectory() override;
  [[noreturn]] void EndProcess(int code) override;

  // Reports `folder` as the run directory in place of the program's folder (the simulated
  // desktop's work folder, where its pictures are).
  void SetRunDirectory(std::string folder);

  // What the next file-open dialog returns (nullopt: the operator cancels it).
  void QueueDialogAnswer(std::optional<std::string> answer);

 private:
  ConsoleOutput& out_;
  std::function<void(int)> end_;
  std::mutex mutex_;
  std::deque<std::optional<std::string>> answers_;
  std::optional<std::string> run_directory_;
};

// The folder holding the running program, and the process's current directory (UTF-8).
std::string ProgramFolder();
std::string CurrentFolder();

}  // namespace orvo::console
