#include "ui/console/console_main.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include <CLI/CLI.hpp>

#include "app/application.h"
#include "text/file_io.h"
#include "app/status_trace.h"
#include "plugin/trace_plugin.h"
#include "base/clock.h"
#include "base/computation_capped_clock.h"
#include "runtime/wait.h"
#include "sim/scene_loader.h"
#include "text/text.h"
#include "text/utf8_path.h"
#include "ui/console/commands.h"
#include "ui/console/console_options.h"
#include "ui/console/made_folder.h"
#include "ui/console/session.h"
#include "ui/console/sim_console.h"
#include "ui/console/snapshot.h"
#include "ui/console/status_printer.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace orvo::console {

namespace {

// Scripts are a few KB; a larger input is refused before it is read whole (a file or a stream
// of gigabytes would end the program).
constexpr std::uint64_t kMaxScriptBytes = std::uint64_t(16) << 20;

// The script's bytes, or what stops them being read: standard input too, where a folder or a
// closed stream is no empty script.
struct ScriptBytes {
  std::optional<std::string> bytes;
  std::string problem;
};

ScriptBytes ReadScript(const std::string& name) {
  const std::string what = name == "-" ? "the script from standard input" : "the script " + name;
  text::BoundedBytes read = name == "-" ? text::ReadStreamBytes(stdin, kMaxScriptBytes)
                                        : text::ReadFileBytes(name, kMaxScriptBytes);
  if (read.too_large) return {std::nullopt, what + " is larger than 16 MB"};
  if (!read.bytes) return {std::nullopt, "cannot read " + what};
  return {std::move(read.bytes), ""};
}

// Ends at once: workers are neither stopped nor waited for, and no exit routine of the
// language run time runs under them.
[[noreturn]] void EndNow(ConsoleOutput& out, int code) {
  out.Flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

// The file of --trace. Probed when made: whether it can be written, leaving what it holds. Open
// empties it for this run's trace. A file the probe made is removed again unless it was opened.
class TraceFile {
 public:
  explicit TraceFile(std::string path) : path_(text::PathFromUtf8(path)) {
    std::error_code error;
    existed_ = std::filesystem::exists(path_, error);
    writable_ = bool(std::ofstream(path_, std::ios::binary | std::ios::app));
  }
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  ~TraceFile() {
    std::error_code error;
    if (writable_ && !opened_ && !existed_) std::filesystem::remove(path_, error);
  }

  bool writable() const { return writable_; }
  std::unique_ptr<plugin::TraceLog> Open() {
    opened_ = true;
    return plugin::TraceLog::OpenFile(text::Utf8FromPath(path_));
  }

 private:
  std::filesystem::path path_;
  bool existed_ = false;
  bool writable_ = false;
  bool opened_ = false;
};

}  // namespace

int RunConsole(int argc, char** argv) {
#ifdef _WIN32
  // UTF-8 bytes out as they are, with "\n" line ends on every platform. A script on standard
  // input is read as bytes too: in text mode the byte 0x1A ends the input, and UTF-16 texts
  // hold it ("会" is 4F1A).
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  ConsoleOptions options;
  CLI::App cli{"orvo-console: Orvo without a window, driven by an operator script"};
  AddConsoleOptions(cli, options);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = cli.exit(e);
    return code == 0 ? kExitOk : kExitMalformed;
  }
  ConsoleOutput out(std::cout, std::cerr);

  if (!options.codepage.empty()) text::SetAnsiCodePage(options.codepage);
  std::unique_ptr<runtime::Clock> game_clock;
  if (options.search_time_ms > 0) {
    game_clock =
        std::make_unique<runtime::ComputationCappedClock>(options.speed, options.search_time_ms);
  } else {
    game_clock = std::make_unique<runtime::ScaledClock>(options.speed);
  }
  runtime::Clock& clock = *game_clock;
  runtime::InstallClock(&clock);

  const ScriptBytes read = ReadScript(options.script);
  if (!read.bytes) {
    out.Error(read.problem);
    return kExitMalformed;
  }
  const std::string& script = *read.bytes;
  AddSimCommands();
  std::vector<Command> commands;
  try {
    commands = ParseScript(script, CommandTable());
    CheckSimCommands(commands, options);
  } catch (const ScriptError& e) {
    out.Error(e.Text());
    return kExitMalformed;
  }

  // What needs nothing made is checked first. Then the files and folders the options name,
  // before the desktop's work folder, so that a wrong one ends the run before anything else is
  // written; the trace is only probed until everything else is made, so that a refused option
  // leaves an earlier trace as it was.
  try {
    CheckDesktopChoice(options);
    CheckSimScenes(options);
  } catch (const OptionError& e) {
    out.Error(e.what());
    return kExitMalformed;
  } catch (const sim::SceneError& e) {
    out.Error(e.what());
    return kExitMalformed;
  }
  std::optional<TraceFile> trace_file;
  if (!options.trace_file.empty() && !trace_file.emplace(options.trace_file).writable()) {
    out.Error("--trace " + options.trace_file + ": cannot write the file");
    return kExitMalformed;
  }
  std::optional<std::filesystem::path> made_snapshot_folder;
  if (!options.snapshot_folder.empty()) {
    made_snapshot_folder = FolderToMake(options.snapshot_folder);
    const std::string problem = MakeSnapshotFolder(options.snapshot_folder);
    if (!problem.empty()) {
      out.Error("--snapshot " + options.snapshot_folder + ": cannot make the folder (" + problem + ")");
      return kExitMalformed;
    }
  }

  std::unique_ptr<platform::Desktop> desktop;
  try {
    desktop = MakeConsoleDesktop(options);
  } catch (const sim::SceneError& e) {
    RemoveMadeFolder(made_snapshot_folder);
    out.Error(e.what());
    return kExitMalformed;
  } catch (const OptionError& e) {
    RemoveMadeFolder(made_snapshot_folder);
    out.Error(e.what());
    return kExitMalformed;
  }
  std::unique_ptr<plugin::TraceLog> trace;
  if (trace_file && !(trace = trace_file->Open())) {
    out.Error("--trace " + options.trace_file + ": cannot write the file");
    return kExitMalformed;
  }
  ConsoleHost host(out);
  if (options.sim_clients >= 0) host.SetRunDirectory(options.sim_folder);
  const std::unique_ptr<plugin::PluginFactory> factory =
      MakeConsolePluginFactory(options, *desktop, host.RunDirectory());
  if (!factory) {
    out.Error("cannot make the plugin backend " + options.plugin);
    return kExitMalformed;
  }
  // The trace, when asked for, wraps every plugin instance; without it nothing is wrapped.
  std::unique_ptr<plugin::TracingPluginFactory> traced;
  if (trace) traced = std::make_unique<plugin::TracingPluginFactory>(*factory, *trace);
  ConsoleLoop loop(clock, options.speed);
  runtime::SetUiLoop(&loop);

  app::Application application(host, *desktop, traced ? *traced : *factory);
  std::unique_ptr<app::StatusTrace> status_trace;
  if (trace) status_trace = std::make_unique<app::StatusTrace>(application.form(), *trace);
  StatusPrinter printer(out, loop, options.quiet);
  application.form().AddObserver(&printer);
  application.WindowCreated();

  Session session{application, host, loop, out,
                  [&](int code, bool close_window) {
                    if (!options.snapshot_folder.empty()) {
                      const SnapshotFiles files =
                          WriteSnapshots(*desktop, options.snapshot_folder, "end");
                      for (const std::string& path : files.failed)
                        out.Error("--snapshot: cannot write " + path);
                      if (!files.failed.empty() && code == kExitOk) code = kExitFailed;
                    }
                    if (close_window) {
                      application.WindowDestroyed();
                      application.form().RemoveObserver(&printer);
                      status_trace.reset();
                      application.Exit();
                    }
                    EndNow(out, code);
                  }};
  session.snapshot_folder = options.snapshot_folder;
  RunScript(session, commands);
}

}  // namespace orvo::console
