// Operator scripts on any text: a script is either read whole or refused with the number of a
// line it has; nothing else may escape.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/console/commands.h"
#include "ui/console/script.h"
#include "ui/console/sim_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvo::console;
  static const bool with_sim_commands = (AddSimCommands(), true);
  (void)with_sim_commands;
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  const auto lines = static_cast<int>(std::count(script.begin(), script.end(), '\n')) + 1;
  try {
    for (const Command& command : ParseScript(script, CommandTable())) {
      if (command.line < 1 || command.line > lines || command.spec == nullptr) std::abort();
      if (command.args.size() != command.spec->args.size()) std::abort();
      for (std::size_t i = 0; i < command.args.size(); ++i)
        if (command.spec->args[i] == Arg::Millis || command.spec->args[i] == Arg::Row)
          (void)command.number(i);
    }
  } catch (const ScriptError& e) {
    if (e.line < 1 || e.line > lines || e.message.empty()) std::abort();
  }
  return 0;
}
