#pragma once
// The console's output: whole lines, written under one lock and flushed at once, so that lines
// from the UI thread and from workers never mix and a reader sees them in the order written.

#include <mutex>
#include <ostream>
#include <string>

namespace orvo::console {

class ConsoleOutput {
 public:
  ConsoleOutput(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  void Line(const std::string& line);
  // A line on the error stream (failures of the script), after everything already written.
  void Error(const std::string& line);
  void Flush();

 private:
  std::mutex mutex_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace orvo::console
