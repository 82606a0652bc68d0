#include "ui/console/console_output.h"

namespace orvo::console {

void ConsoleOutput::Line(const std::string& line) {
  std::lock_guard lock(mutex_);
  out_ << line << '\n';
  out_.flush();
}

void ConsoleOutput::Error(const std::string& line) {
  std::lock_guard lock(mutex_);
  out_.flush();
  err_ << line << '\n';
  err_.flush();
}

void ConsoleOutput::Flush() {
  std::lock_guard lock(mutex_);
  out_.flush();
  err_.flush();
}

}  // namespace orvo::console
