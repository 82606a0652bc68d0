#include "support/fake_host.h"

namespace orvo::testing {

void FakeHost::ShowMessage(const std::string& text, const std::string& title, int style) {
  std::lock_guard lock(mutex_);
  messages_.push_back({text, title, style});
}

std::optional<std::string> FakeHost::ChooseFile(const std::string& initial_folder,
                                                const std::string& filter) {
  std::lock_guard lock(mutex_);
  dialogs_.push_back({initial_folder, filter});
  if (answers_.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

std::string FakeHost::RunDirectory() {
  std::lock_guard lock(mutex_);
  return run_directory_;
}

std::string FakeHost::CurrentDirectory() {
  std::lock_guard lock(mutex_);
  return current_directory_;
}

void FakeHost::EndProcess(int code) { throw ProcessEnded{code}; }

void FakeHost::QueueDialogAnswer(std::optional<std::string> answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(std::move(answer));
}

void FakeHost::SetRunDirectory(std::string dir) {
  std::lock_guard lock(mutex_);
  run_directory_ = std::move(dir);
}

void FakeHost::SetCurrentDirectory(std::string dir) {
  std::lock_guard lock(mutex_);
  current_directory_ = std::move(dir);
}

std::vector<FakeHost::Message> FakeHost::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

std::vector<FakeHost::DialogRequest> FakeHost::dialogs() const {
  std::lock_guard lock(mutex_);
  return dialogs_;
}

}  // namespace orvo::testing
