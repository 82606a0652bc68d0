#include "ui/console/console_options.h"

#include <charconv>
#include <cmath>

#include <CLI/CLI.hpp>

#include "platform/empty_desktop.h"
#include "plugin/backend_registry.h"
#include "text/text.h"
#include "ui/console/sim_console.h"

#ifdef _WIN32
#include "platform/win32/win32_desktop.h"
#endif

namespace orvo::console {

namespace {

// Speeds the game clock stays sound at: far slower, a wait of a few game milliseconds outlasts
// any run; far faster, game time soon passes what its 64-bit milliseconds hold.
constexpr double kMinSpeed = 0.01;
constexpr double kMaxSpeed = 100000;

CLI::Validator SpeedRange() {
  return CLI::Validator(
      [](std::string& input) -> std::string {
        double speed = 0;
        const char* end = input.data() + input.size();
        const auto [stop, error] = std::from_chars(input.data(), end, speed);
        // Written out so that "nan" and "inf", which compare false with every bound, fail too.
        const bool in_range = error == std::errc() && stop == end && std::isfinite(speed) &&
                              speed >= kMinSpeed && speed <= kMaxSpeed;
        return in_range ? std::string() : "expected a number from 0.01 to 100000, got " + input;
      },
      "0.01-100000");
}

CLI::Validator KnownCodePage() {
  return CLI::Validator(
      [](std::string& input) -> std::string {
        return input.empty() || text::CodePageExists(input)
                   ? std::string()
                   : "unknown code page " + input + " (an iconv name such as GBK or UTF-8)";
      },
      "CODEPAGE");
}

}  // namespace

void AddConsoleOptions(CLI::App& cli, ConsoleOptions& options) {
  cli.add_option("--script", options.script, "operator script to run (UTF-8); - for standard input");
  cli.add_option("--speed", options.speed, "how many times faster than real time the game clock runs")
      ->check(SpeedRange());
  cli.add_option("--search-time", options.search_time_ms,
                 "the game time a search of the engine may take at most, however slow the build "
                 "or the machine (milliseconds, 1 to 60000; for the sanitizer builds)")
      ->check(CLI::Range(1, 60000));
  cli.add_option("--codepage", options.codepage,
                 "ANSI code page of the account and settings files (an iconv name, default GBK)")
      ->check(KnownCodePage());
  cli.add_flag("--quiet", options.quiet, "do not print status changes");
  std::string backends;
  for (const std::string& name : plugin::PluginBackendNames())
    backends += (backends.empty() ? "" : ", ") + name;
  cli.add_option("--plugin", options.plugin, "automation plugin backend (" + backends + ")")
      ->check(CLI::IsMember(plugin::PluginBackendNames()));
  cli.add_flag("--real-desktop", options.real_desktop,
               "run on this machine's Windows desktop: its processes and windows, PrintWindow "
               "capture, posted input (Windows builds only)");
  AddSimOptions(cli, options);
}

void CheckDesktopChoice(const ConsoleOptions& options) {
  if (!options.real_desktop) return;
  if (options.sim_clients >= 0) throw OptionError("--real-desktop and --sim exclude each other");
#ifndef _WIN32
  throw OptionError("--real-desktop: only the Windows build runs on a real desktop");
#endif
}

std::unique_ptr<platform::Desktop> MakeConsoleDesktop(ConsoleOptions& options) {
  CheckDesktopChoice(options);
#ifdef _WIN32
  if (options.real_desktop) return std::make_unique<platform::win32::Win32Desktop>();
#endif
  if (options.sim_clients >= 0) return MakeSimDesktop(options);
  return std::make_unique<platform::EmptyDesktop>();
}


std::unique_ptr<plugin::PluginFactory> MakeConsolePluginFactory(const ConsoleOptions& options,
                                                                platform::Desktop& desktop,
                                                                const std::string& run_directory) {
  return plugin::MakePluginFactory(options.plugin, {&desktop, run_directory});
}

}  // namespace orvo::console
