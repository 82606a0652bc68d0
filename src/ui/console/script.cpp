#include "ui/console/script.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <map>

#include "text/text.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace orvo::console {

namespace {

using ui::ControlKind;

const ui::ControlSpec* FindControl(const std::string& name) {
  for (const ui::ControlSpec& spec : ui::MainWindowControls())
    if (spec.name == name) return &spec;
  return nullptr;
}

bool IsControlArg(Arg kind) {
  return kind == Arg::Button || kind == Arg::CheckBox || kind == Arg::TextControl ||
         kind == Arg::ValueControl;
}

bool ControlFits(Arg kind, ControlKind control) {
  switch (kind) {
    case Arg::Button: return control == ControlKind::Button;
    case Arg::CheckBox: return control == ControlKind::CheckBox;
    case Arg::TextControl: return control == ControlKind::Edit || control == ControlKind::DropDown;
    case Arg::ValueControl:
      return control == ControlKind::Edit || control == ControlKind::DropDown ||
             control == ControlKind::CheckBox;
    default: return false;
  }
}

const char* ControlWanted(Arg kind) {
  switch (kind) {
    case Arg::Button: return "a button";
    case Arg::CheckBox: return "a check box";
    case Arg::TextControl: return "an edit box or a drop-down list";
    default: return "an edit box, a drop-down list or a check box";
  }
}

// Checks one argument; returns the problem, empty when it is fine.
std::string CheckArg(Arg kind, const std::string& value) {
  if (IsControlArg(kind)) {
    const ui::ControlSpec* control = FindControl(value);
    if (control == nullptr) return "unknown control " + value;
    if (!ControlFits(kind, control->kind)) return value + " is not " + ControlWanted(kind);
    return {};
  }
  const std::optional<long long> number = ParseNumber(value);
  switch (kind) {
    case Arg::Row:
      return number && *number >= 1 && *number <= INT32_MAX
                 ? ""
                 : "a row number (1 or more) expected, got \"" + value + "\"";
    case Arg::RowOrAll:
      return value == "all" || (number && *number >= 1 && *number <= INT32_MAX)
                 ? ""
                 : "a row number or \"all\" expected, got \"" + value + "\"";
    case Arg::OnOff:
      return value == "on" || value == "off" ? "" : "\"on\" or \"off\" expected, got \"" + value + "\"";
    case Arg::Millis:
      return number && *number <= INT32_MAX ? "" : "milliseconds expected, got \"" + value + "\"";
    case Arg::Column:
      return number && *number < ui::kRosterColumns ? ""
                                                     : "a column 0 to 4 expected, got \"" + value + "\"";
    case Arg::Count:
      return number && *number <= INT32_MAX ? "" : "a number expected, got \"" + value + "\"";
    case Arg::Word: return value.empty() ? "a name expected" : "";
    default: return {};
  }
}

// The longest command name the line starts with (names have one or two words).
const CommandSpec* FindSpec(std::string_view text, const std::vector<CommandSpec>& table) {
  const CommandSpec* best = nullptr;
  for (const CommandSpec& spec : table) {
    const bool matches = text == spec.name ||
                         (text.size() > spec.name.size() && text.substr(0, spec.name.size()) == spec.name &&
                          text[spec.name.size()] == ' ');
    if (matches && (best == nullptr || spec.name.size() > best->name.size())) best = &spec;
  }
  return best;
}

bool TakesRest(Arg kind) { return kind == Arg::Text || kind == Arg::Command; }

std::string Usage(const CommandSpec& spec) {
  static const std::map<Arg, const char*> names = {
      {Arg::Button, "<button>"},   {Arg::CheckBox, "<check box>"}, {Arg::TextControl, "<control>"},
      {Arg::ValueControl, "<control>"}, {Arg::Row, "<row>"},      {Arg::RowOrAll, "<row>|all"},
      {Arg::OnOff, "on|off"},      {Arg::Millis, "<ms>"},          {Arg::Column, "<column>"},
      {Arg::Count, "<n>"},         {Arg::Word, "<name>"},          {Arg::Text, "<text>"},
      {Arg::Command, "<command>"}};
  std::string usage = spec.name;
  for (Arg a : spec.args) usage += std::string(" ") + names.at(a);
  return usage;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool IsComment(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '#';
}

// `after` may nest commands this deep; deeper is refused before the line is taken apart, as
// every level keeps its own copy of the rest of the line.
constexpr int kMaxNesting = 100;

Command ParseNested(std::string_view text, int line, const std::vector<CommandSpec>& table,
                    int depth);

}  // namespace

std::optional<long long> ParseNumber(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text[0] == '-' || text[0] == '+')
    return std::nullopt;
  return value;
}

int Command::number(std::size_t i) const { return static_cast<int>(*ParseNumber(args.at(i))); }

Command ParseCommand(std::string_view text, int line, const std::vector<CommandSpec>& table) {
  return ParseNested(text, line, table, 0);
}

namespace {

Command ParseNested(std::string_view text, int line, const std::vector<CommandSpec>& table,
                    int depth) {
  if (depth > kMaxNesting)
    throw ScriptError{line, "commands nested more than " + std::to_string(kMaxNesting) +
                                " deep under \"after\""};
  const CommandSpec* spec = FindSpec(text, table);
  if (spec == nullptr) {
    const std::string word(text.substr(0, text.find(' ')));
    throw ScriptError{line, "unknown command \"" + word + "\""};
  }
  Command command;
  command.spec = spec;
  command.line = line;
  command.source = std::string(text);

  std::string_view rest = text.substr(spec->name.size());
  if (!rest.empty()) rest.remove_prefix(1);  // the space after the name
  const std::size_t count = spec->args.size();
  if (count == 0 && !rest.empty())
    throw ScriptError{line, "malformed command, expected \"" + Usage(*spec) + "\""};
  for (std::size_t i = 0; i < count; ++i) {
    const bool last = i + 1 == count;
    if (last && TakesRest(spec->args[i])) {
      command.args.emplace_back(rest);
      break;
    }
    const std::size_t space = rest.find(' ');
    // "set 编辑框1" without the space before an empty text still sets an empty text.
    if (space == std::string_view::npos && i + 2 == count && spec->args[i + 1] == Arg::Text &&
        !rest.empty()) {
      command.args.emplace_back(rest);
      command.args.emplace_back();
      break;
    }
    if ((space == std::string_view::npos) != last || (last && rest.empty()) || space == 0)
      throw ScriptError{line, "malformed command, expected \"" + Usage(*spec) + "\""};
    command.args.emplace_back(rest.substr(0, space));
    rest = last ? std::string_view() : rest.substr(space + 1);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (spec->args[i] == Arg::Command) {
      command.nested = std::make_shared<Command>(ParseNested(command.args[i], line, table, depth + 1));
      continue;
    }
    const std::string problem = CheckArg(spec->args[i], command.args[i]);
    if (!problem.empty()) throw ScriptError{line, spec->name + ": " + problem};
  }
  return command;
}

}  // namespace

std::vector<Command> ParseScript(std::string_view script, const std::vector<CommandSpec>& table) {
  // A script saved as UTF-16LE after its byte-order mark (Notepad's "Unicode") reads as UTF-8.
  std::string converted;
  if (script.starts_with("\xFF\xFE")) script = converted = text::FromMarkedOrAnsi(script);
  if (script.substr(0, 3) == "\xEF\xBB\xBF") script.remove_prefix(3);  // a UTF-8 byte-order mark
  std::vector<Command> commands;
  int number = 0;
  for (std::string& line : text::Split(script, "\n")) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsBlank(line) || IsComment(line)) continue;
    commands.push_back(ParseCommand(line, number, table));
  }
  return commands;
}

}  // namespace orvo::console
