#include "ui/console/sim_console.h"

#include <cstdio>
#include <filesystem>

#include <CLI/CLI.hpp>

#include "sim/scene_loader.h"
#include "sim/sim_desktop.h"
#include "text/utf8_path.h"
#include "ui/console/commands.h"
#include "ui/console/made_folder.h"
#include "ui/console/session.h"
#include "ui/console/snapshot.h"

namespace orvo::console {

namespace {

// The default work folder: beside the settings files of the run, and the same on every run, so
// that runs leave no folders behind (its pictures are the same every time).
constexpr const char* kDefaultWorkFolder = "orvo-sim";

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
  return text;
}

constexpr const char* kSnapshotWithoutFolder =
    "snapshot: no folder for pictures (give --snapshot DIR)";
constexpr const char* kKeysWithoutSim = "expect keys: only on the simulated desktop (give --sim N)";
constexpr const char* kSnapshotNameWithFolder =
    "snapshot: the name must be a plain file name (no / \\ : and not only dots)";

// The pictures of `snapshot NAME` go into the snapshot folder and nowhere else.
bool IsPlainFileName(const std::string& name) {
  return name.find_first_of("/\\:") == std::string::npos &&
         name.find_first_not_of(". ") != std::string::npos;
}

void Snapshot(Session& s, const Command& c) {
  if (s.snapshot_folder.empty()) s.Fail(c, kSnapshotWithoutFolder);
  const SnapshotFiles files = WriteSnapshots(s.app.desktop(), s.snapshot_folder, c.arg(0));
  if (!files.failed.empty())
    s.Fail(c, "snapshot " + c.arg(0) + ": cannot write " + files.failed.front());
  s.out.Line("snapshot " + c.arg(0) + ": " + std::to_string(files.written.size()) + " pictures");
}

void ShowDesktop(Session& s, const Command&) {
  platform::Desktop& desktop = s.app.desktop();
  if (const auto processes = desktop.Processes())
    for (const auto& p : *processes) s.out.Line("process " + std::to_string(p.pid) + " " + p.exe_name);
  for (const auto& w : desktop.TopLevelWindows())
    s.out.Line("window " + Hex(w.handle) + " pid " + std::to_string(w.pid) + " \"" + w.title +
               "\" " + w.class_name);
}

void ExpectClients(Session& s, const Command& c) {
  platform::Desktop& desktop = s.app.desktop();
  int with_window = 0;
  for (platform::ProcessId pid : ClientProcesses(desktop))
    if (ClientWindow(desktop, pid) != 0) ++with_window;
  if (with_window != c.number(0))
    s.Fail(c, c.source + ": expected " + c.arg(0) + " game clients with a window, actual " +
                  std::to_string(with_window));
}

// Makes the work folder of the options (the default one when none is named); returns the
// topmost folder it made (see FolderToMake).
std::optional<std::filesystem::path> MakeWorkFolder(ConsoleOptions& options) {
  const bool named = !options.sim_folder.empty();
  std::error_code error;
  if (!named) {
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error)
      throw OptionError("cannot find the current folder (" + error.message() +
                        "); name a work folder with --sim-folder DIR");
    options.sim_folder = text::Utf8FromPath(current / kDefaultWorkFolder);
  }
  std::optional<std::filesystem::path> made = FolderToMake(options.sim_folder);
  std::filesystem::create_directories(text::PathFromUtf8(options.sim_folder), error);
  if (!error) return made;
  if (named)
    throw OptionError("--sim-folder " + options.sim_folder + ": cannot make the folder (" +
                      error.message() + ")");
  throw OptionError("cannot make the work folder " + options.sim_folder + " (" + error.message() +
                    "); name another with --sim-folder DIR");
}

// The keys held down in the k-th game client's window: their virtual-key codes, lowest first,
// joined by one space; an empty text for none.
void ExpectKeys(Session& s, const Command& c) {
  auto* sim = dynamic_cast<sim::SimDesktop*>(&s.app.desktop());
  if (sim == nullptr) s.Fail(c, kKeysWithoutSim);
  const std::vector<platform::ProcessId> clients = ClientProcesses(*sim);
  const int k = c.number(0);
  if (k < 1 || k > static_cast<int>(clients.size()))
    s.Fail(c, c.source + ": there is no game client " + c.arg(0));
  std::string held;
  for (int key : sim->HeldKeys(ClientWindow(*sim, clients[static_cast<std::size_t>(k - 1)])))
    held += (held.empty() ? "" : " ") + std::to_string(key);
  if (held != c.arg(1))
    s.Fail(c, c.source + ": expected keys \"" + c.arg(1) + "\" held, actual \"" + held + "\"");
}

}  // namespace

void AddSimOptions(CLI::App& cli, ConsoleOptions& options) {
  cli.add_option("--sim", options.sim_clients,
                 "run on the simulated desktop with N game clients at their login screen")
      ->check(CLI::Range(0, 200));
  cli.add_option("--scene", options.sim_scene, "scene of the simulated game clients (default login)");
  cli.add_option("--scene-folder", options.sim_scene_folder,
                 "folder of scene files that override the built-in ones by name");
  cli.add_option("--sim-launcher", options.sim_launcher,
                 "the simulated desktop's launcher path (default C:\\game\\launcher.exe)");
  cli.add_option("--sim-folder", options.sim_folder,
                 "work folder of the simulated desktop's pictures (default: orvo-sim in the current folder)");
  cli.add_option("--snapshot", options.snapshot_folder,
                 "folder for PNG pictures of the screen and game windows (end of script, `snapshot`)");
  cli.add_option("--trace", options.trace_file, "write every plugin call and status write to FILE");
  CLI::Option* plugin = cli.get_option("--plugin");
  cli.final_callback([&options, plugin] {
    if (options.sim_clients >= 0 && plugin->count() == 0) options.plugin = "engine";
  });
}

namespace {
sim::SimDesktopOptions SimOptions(const ConsoleOptions& options) {
  sim::SimDesktopOptions sim;
  sim.launcher_path = options.sim_launcher;
  sim.client_scene = options.sim_scene;
  if (!options.sim_scene_folder.empty()) sim.scene_folders.push_back(options.sim_scene_folder);
  return sim;
}

void LoadScenes(const sim::SimDesktopOptions& sim) {
  sim::SceneLibrary scenes(sim.scene_folders);
  for (const std::string& name : {sim.client_scene, sim.launcher_scene}) scenes.Load(name);
}
}  // namespace

void CheckSimScenes(const ConsoleOptions& options) {
  if (options.sim_clients < 0) return;
  // A misspelt folder would leave every override unused without a word.
  std::error_code error;
  if (!options.sim_scene_folder.empty() &&
      !std::filesystem::is_directory(text::PathFromUtf8(options.sim_scene_folder), error))
    throw OptionError("--scene-folder " + options.sim_scene_folder + ": no such folder");
  LoadScenes(SimOptions(options));
}

std::unique_ptr<platform::Desktop> MakeSimDesktop(ConsoleOptions& options) {
  sim::SimDesktopOptions sim = SimOptions(options);
  // A missing or wrong scene is refused before the work folder is made.
  LoadScenes(sim);
  const std::optional<std::filesystem::path> made = MakeWorkFolder(options);
  sim.picture_folder = options.sim_folder;
  std::unique_ptr<sim::SimDesktop> desktop;
  try {
    desktop = std::make_unique<sim::SimDesktop>(sim);
  } catch (const sim::SceneError&) {
    RemoveMadeFolder(made);  // a folder it cannot write, or a dictionary it cannot read
    throw;
  }
  for (int i = 0; i < options.sim_clients; ++i) desktop->StartGameClient();
  return desktop;
}

void AddSimCommands() {
  static const bool added = [] {
    AddCommand({"snapshot", {Arg::Word}, Snapshot});
    AddCommand({"desktop", {}, ShowDesktop});
    AddCommand({"expect clients", {Arg::Count}, ExpectClients});
    AddCommand({"expect keys", {Arg::Count, Arg::Text}, ExpectKeys});
    return true;
  }();
  (void)added;
}

void CheckSimCommands(const std::vector<Command>& commands, const ConsoleOptions& options) {
  for (const Command& command : commands)
    for (const Command* c = &command; c != nullptr; c = c->nested.get()) {
      if (c->spec->name == "snapshot" && options.snapshot_folder.empty())
        throw ScriptError{c->line, kSnapshotWithoutFolder};
      if (c->spec->name == "snapshot" && !IsPlainFileName(c->arg(0)))
        throw ScriptError{c->line, kSnapshotNameWithFolder};
      if (c->spec->name == "expect keys" && options.sim_clients < 0)
        throw ScriptError{c->line, kKeysWithoutSim};
    }
}

}  // namespace orvo::console
