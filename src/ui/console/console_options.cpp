#include "ui/console/console_options.h"

#include <CLI/CLI.hpp>

#include "platform/empty_desktop.h"
#include "plugin/backend_registry.h"
#include "ui/console/sim_console.h"

namespace orvo::console {

void AddConsoleOptions(CLI::App& cli, ConsoleOptions& options) {
  cli.add_option("--script", options.script, "operator script to run (UTF-8); - for standard input");
  cli.add_option("--speed", options.speed, "how many times faster than real time the game clock runs")
      ->check(CLI::PositiveNumber);
  cli.add_option("--codepage", options.codepage,
                 "ANSI code page of the account and settings files (an iconv name, default GBK)");
  cli.add_flag("--quiet", options.quiet, "do not print status changes");
  std::string backends;
  for (const std::string& name : plugin::PluginBackendNames())
    backends += (backends.empty() ? "" : ", ") + name;
  cli.add_option("--plugin", options.plugin, "automation plugin backend (" + backends + ")")
      ->check(CLI::IsMember(plugin::PluginBackendNames()));
  AddSimOptions(cli, options);
}

std::unique_ptr<platform::Desktop> MakeConsoleDesktop(ConsoleOptions& options) {
  if (options.sim_clients >= 0) return MakeSimDesktop(options);
  return std::make_unique<platform::EmptyDesktop>();
}


std::unique_ptr<plugin::PluginFactory> MakeConsolePluginFactory(const ConsoleOptions& options,
                                                                platform::Desktop& desktop,
                                                                const std::string& run_directory) {
  return plugin::MakePluginFactory(options.plugin, {&desktop, run_directory});
}

}  // namespace orvo::console
