#include "ui/console/console_main.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/application.h"
#include "app/file_io.h"
#include "plugin/backend_registry.h"
#include "runtime/clock.h"
#include "runtime/wait.h"
#include "text/text.h"
#include "ui/console/commands.h"
#include "ui/console/console_options.h"
#include "ui/console/session.h"
#include "ui/console/status_printer.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace orvo::console {

namespace {

std::optional<std::string> ReadScript(const std::string& name) {
  if (name == "-") {
    std::ostringstream in;
    in << std::cin.rdbuf();
    return in.str();
  }
  return app::ReadFileBytes(name);
}

// Ends at once: workers are neither stopped nor waited for, and no exit routine of the
// language run time runs under them.
[[noreturn]] void EndNow(ConsoleOutput& out, int code) {
  out.Flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace

int RunConsole(int argc, char** argv) {
#ifdef _WIN32
  // UTF-8 bytes out as they are, with "\n" line ends on every platform.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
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
  runtime::ScaledClock clock(options.speed);
  runtime::InstallClock(&clock);

  const std::optional<std::string> script = ReadScript(options.script);
  if (!script) {
    out.Error("cannot read the script " + options.script);
    return kExitMalformed;
  }
  std::vector<Command> commands;
  try {
    commands = ParseScript(*script, CommandTable());
  } catch (const ScriptError& e) {
    out.Error(e.Text());
    return kExitMalformed;
  }

  const std::unique_ptr<platform::Desktop> desktop = MakeConsoleDesktop(options);
  ConsoleHost host(out);
  const std::unique_ptr<plugin::PluginFactory> factory =
      plugin::MakePluginFactory(options.plugin, {desktop.get(), host.RunDirectory()});
  ConsoleLoop loop(clock, options.speed);
  runtime::SetUiLoop(&loop);

  app::Application application(host, *desktop, *factory);
  StatusPrinter printer(out, loop, options.quiet);
  application.form().AddObserver(&printer);
  application.WindowCreated();

  Session session{application, host, loop, out,
                  [&](int code, bool close_window) {
                    if (close_window) {
                      application.WindowDestroyed();
                      application.form().RemoveObserver(&printer);
                      application.Exit();
                    }
                    EndNow(out, code);
                  }};
  RunScript(session, commands);
}

}  // namespace orvo::console
