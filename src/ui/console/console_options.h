#pragma once
// The options of orvo-console, and the parts they choose (the desktop to run on).

#include <memory>
#include <string>

#include "platform/desktop.h"

namespace CLI {
class App;
}

namespace orvo::console {

struct ConsoleOptions {
  std::string script = "-";  // "-": standard input
  double speed = 1.0;        // game milliseconds per real millisecond
  std::string codepage;      // the ANSI code page away from Windows; empty: the default (GBK)
  bool quiet = false;        // no status lines
  std::string plugin = "test";  // the plugin backend
};

// Declares the options on `cli`, filling `options` when it parses.
void AddConsoleOptions(CLI::App& cli, ConsoleOptions& options);

// The desktop the console runs on, as the options choose it.
std::unique_ptr<platform::Desktop> MakeConsoleDesktop(const ConsoleOptions& options);

}  // namespace orvo::console
