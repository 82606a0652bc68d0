#pragma once
// orvo-console on the simulated desktop (src/sim), and the tools that look at any desktop:
//
//   --sim N             run on a SimDesktop with N game clients already at their login screen,
//                       with the engine as plugin backend (unless --plugin names another); the
//                       pictures and "zk.txt" are generated into the work folder, which is also
//                       the run directory the plugin objects get as their picture path
//   --scene NAME        the scene the game clients play (default "login"; see src/sim/scenes)
//   --scene-folder DIR  scene files <name>.json found there before the built-in ones
//   --sim-launcher PATH the launcher's path, the desktop's one program file
//                       (default C:\game\launcher.exe); any other path is a missing file
//   --sim-folder DIR    the work folder (default: orvo-sim in the current folder)
//   --snapshot DIR      PNG files of the screen and of every game window when the script ends,
//                       and on the command `snapshot <name>`
//   --trace FILE        JSON lines of every plugin call and status-cell write (plugin/trace_plugin.h)
//
// Commands: `snapshot NAME`, `desktop` (prints the processes and top-level windows),
// `expect clients N` (exactly N game client processes that have a window) and
// `expect keys K CODES` (the keys held down in the K-th game client's window).

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "ui/console/console_options.h"
#include "ui/console/script.h"

namespace CLI {
class App;
}

namespace orvo::console {

// Declares the options above; call after --plugin is declared.
void AddSimOptions(CLI::App& cli, ConsoleOptions& options);

// The simulated desktop of the options: makes the work folder (filling options.sim_folder) and
// starts the clients. Throws sim::SceneError for a missing or wrong scene, OptionError for a
// work folder that cannot be made.
std::unique_ptr<platform::Desktop> MakeSimDesktop(ConsoleOptions& options);
// With --sim, loads the scenes the simulated desktop will play, as MakeSimDesktop does, making
// nothing: throws sim::SceneError for a missing or wrong one.
void CheckSimScenes(const ConsoleOptions& options);

// Adds the commands above to the command table.
void AddSimCommands();
// Refuses, before anything runs, a script whose commands (also under `after`) need an option
// not given: `snapshot` without --snapshot, `expect keys` without --sim. Throws ScriptError.
void CheckSimCommands(const std::vector<Command>& commands, const ConsoleOptions& options);

}  // namespace orvo::console
