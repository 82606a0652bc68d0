#pragma once
// A Host for tests: records message boxes and file dialogs, answers dialogs from a queue, and
// turns EndProcess into an exception the test can catch.

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/host.h"

namespace orvo::testing {

// Thrown by FakeHost::EndProcess in place of ending the test program.
struct ProcessEnded {
  int code;
};

class FakeHost : public runtime::Host {
 public:
  struct Message {
    std::string text, title;
    int style;
  };
  struct DialogRequest {
    std::string initial_folder, filter;
  };

  void ShowMessage(const std::string& text, const std::string& title, int style) override;
  // The next queued answer; a dialog with no answer queued is cancelled.
  std::optional<std::string> ChooseFile(const std::string& initial_folder,
                                        const std::string& filter) override;
  std::string RunDirectory() override;
  std::string CurrentDirectory() override;
  [[noreturn]] void EndProcess(int code) override;

  void QueueDialogAnswer(std::optional<std::string> answer);
  void SetRunDirectory(std::string dir);
  void SetCurrentDirectory(std::string dir);
  std::vector<Message> messages() const;
  std::vector<DialogRequest> dialogs() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Message> messages_;
  std::vector<DialogRequest> dialogs_;
  std::deque<std::optional<std::string>> answers_;
  std::string run_directory_ = "/opt/orvo";
  std::string current_directory_ = ".";
};

}  // namespace orvo::testing
