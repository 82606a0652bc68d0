#pragma once
// Operator scripts: one command per line, `#` starts a comment line, blank lines are ignored.
// Arguments are separated by one space; the last argument takes the rest of the line and may be
// empty. A whole script is checked before anything runs, so a malformed line or an unknown
// control never leaves a half-run script behind.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::console {

struct Session;
struct Command;

// What an argument must be; checked when the script is read.
enum class Arg {
  Button,        // a button of the main window
  CheckBox,      // a check box
  TextControl,   // an edit box or a drop-down list
  ValueControl,  // an edit box, a drop-down list or a check box
  Row,           // a roster row, counted from 1
  RowOrAll,      // a row or "all"
  OnOff,         // "on" or "off"
  Millis,        // game milliseconds, 0 … 2147483647
  Column,        // a roster column, 0 … 4
  Count,         // a whole number, 0 or more
  Word,          // any text without a space, not empty
  Text,          // the rest of the line, possibly empty (last argument only)
  Command,       // the rest of the line, itself a command (last argument only)
};

struct CommandSpec {
  std::string name;  // "set", "expect cell", …
  std::vector<Arg> args;
  std::function<void(Session&, const Command&)> run;
};

struct Command {
  const CommandSpec* spec = nullptr;
  std::vector<std::string> args;
  int line = 0;                     // 1-based line of the script
  std::shared_ptr<Command> nested;  // the command of `after`
  std::string source;               // the line as written, for messages

  const std::string& arg(std::size_t i) const { return args.at(i); }
  int number(std::size_t i) const;  // a numeric argument (checked when parsed)
};

// A script line that cannot run: exit code 2, with the line number.
struct ScriptError {
  int line;
  std::string message;
  std::string Text() const { return "line " + std::to_string(line) + ": " + message; }
};

// Parses one command (not a comment or blank line) against `table`.
Command ParseCommand(std::string_view text, int line, const std::vector<CommandSpec>& table);
// Parses a whole script; throws ScriptError at the first line that cannot run.
std::vector<Command> ParseScript(std::string_view script, const std::vector<CommandSpec>& table);

// Numbers as the script writes them: decimal digits only; nullopt when not one or too large.
std::optional<long long> ParseNumber(std::string_view text);

}  // namespace orvo::console
