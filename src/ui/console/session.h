#pragma once
// What the script's commands act on while a script runs.

#include <cstdint>
#include <functional>
#include <string>

#include "app/application.h"
#include "ui/console/console_host.h"
#include "ui/console/console_loop.h"
#include "ui/console/console_output.h"
#include "ui/console/script.h"

namespace orvo::console {

// Exit codes of orvo-console.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;     // an `until` timed out or an `expect` failed
inline constexpr int kExitMalformed = 2;  // a malformed script or an unknown control

inline constexpr std::int64_t kDefaultUntilTimeoutMs = 60000;

struct Session {
  app::Application& app;
  ConsoleHost& host;
  ConsoleLoop& loop;
  ConsoleOutput& out;
  // Ends the run with `code`; with `close_window` the main window is closed first (the
  // settings files are written). Never returns.
  std::function<void(int code, bool close_window)> finish;
  std::int64_t until_timeout_ms = kDefaultUntilTimeoutMs;
  // Where `snapshot` writes its pictures (--snapshot); empty: nowhere.
  std::string snapshot_folder{};

  [[noreturn]] void Finish(int code, bool close_window);
  // Prints "line N: <message>" and ends with exit code 1.
  [[noreturn]] void Fail(const Command& command, const std::string& message);
};

// Runs the commands in order on the calling (UI) thread, then closes the window and ends with 0.
[[noreturn]] void RunScript(Session& session, const std::vector<Command>& commands);

}  // namespace orvo::console
