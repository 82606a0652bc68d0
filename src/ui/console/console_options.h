#pragma once
// The options of orvo-console, and the parts they choose (the desktop to run on).

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/desktop.h"
#include "plugin/plugin_object.h"

namespace CLI {
class App;
}

namespace orvo::console {

struct ConsoleOptions {
  std::string script = "-";  // "-": standard input
  double speed = 1.0;        // game milliseconds per real millisecond
  // --search-time MS: the game time a search may take at most (0: whatever it takes)
  int search_time_ms = 0;
  std::string codepage;      // the ANSI code page away from Windows; empty: the default (GBK)
  bool quiet = false;        // no status lines
  std::string plugin = "test";  // the plugin backend
  bool real_desktop = false;    // --real-desktop: this machine's Windows desktop (Windows only)
  // The simulated desktop and the run's records (ui/console/sim_console.h).
  int sim_clients = -1;                             // --sim N; -1: not simulated
  std::string sim_scene = "login";                  // --scene
  std::string sim_scene_folder;                     // --scene-folder
  std::string sim_launcher = "C:\\game\\launcher.exe";  // --sim-launcher
  std::string sim_folder;                           // --sim-folder; filled when made
  std::string snapshot_folder;                      // --snapshot
  std::string trace_file;                           // --trace
};

// Declares the options on `cli`, filling `options` when it parses.
void AddConsoleOptions(CLI::App& cli, ConsoleOptions& options);

// An option that cannot be carried out (a folder that cannot be made); the message names it.
class OptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws OptionError when the options choose no desktop this build can run on (--real-desktop
// with --sim, or outside Windows). Nothing is made: the console checks this first.
void CheckDesktopChoice(const ConsoleOptions& options);

// The desktop the console runs on, as the options choose it (a simulated one fills in its work
// folder). Throws sim::SceneError for a missing or wrong scene, OptionError for a work folder
// that cannot be made or a choice CheckDesktopChoice refuses.
std::unique_ptr<platform::Desktop> MakeConsoleDesktop(ConsoleOptions& options);

// The plugin backend the options name, working on `desktop` (which outlives it); nullptr when
// the backend cannot be made.
std::unique_ptr<plugin::PluginFactory> MakeConsolePluginFactory(const ConsoleOptions& options,
                                                                platform::Desktop& desktop,
                                                                const std::string& run_directory);

}  // namespace orvo::console
