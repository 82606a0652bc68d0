#include "ui/console/console_host.h"

#include <cstdlib>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

#include "text/utf8_path.h"

namespace orvo::console {

ConsoleHost::ConsoleHost(ConsoleOutput& out, std::function<void(int)> end)
    : out_(out), end_(std::move(end)) {}

void ConsoleHost::ShowMessage(const std::string& text, const std::string& title, int) {
  out_.Line(title);
  out_.Line(text);
}

std::optional<std::string> ConsoleHost::ChooseFile(const std::string&, const std::string&) {
  std::lock_guard lock(mutex_);
  if (answers_.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

std::string ConsoleHost::RunDirectory() {
  std::lock_guard lock(mutex_);
  return run_directory_ ? *run_directory_ : ProgramFolder();
}

void ConsoleHost::SetRunDirectory(std::string folder) {
  std::lock_guard lock(mutex_);
  run_directory_ = std::move(folder);
}
std::string ConsoleHost::CurrentDirectory() { return CurrentFolder(); }

void ConsoleHost::EndProcess(int code) {
  out_.Flush();
  if (end_) end_(code);
  std::_Exit(code);
}

void ConsoleHost::QueueDialogAnswer(std::optional<std::string> answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(std::move(answer));
}

std::string ProgramFolder() {
#ifdef _WIN32
  wchar_t buffer[32768];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
  const std::filesystem::path program(std::wstring(buffer, n));
#else
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return CurrentFolder();
#endif
  return text::Utf8FromPath(program.parent_path());
}

std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::string(".") : text::Utf8FromPath(current);
}

}  // namespace orvo::console
