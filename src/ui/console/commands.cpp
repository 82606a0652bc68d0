#include "ui/console/commands.h"

#include <algorithm>
#include <cstdlib>

#include "roster/roster.h"
#include "base/clock.h"
#include "runtime/thread.h"
#include "runtime/wait.h"
#include "ui/console/session.h"

namespace orvo::console {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Row of a 1-based row argument, failing the script when the roster has no such row.
int ExistingRow(Session& s, const Command& c, std::size_t arg) {
  const int row = c.number(arg) - 1;
  const int rows = s.app.form().RowCount();
  if (row >= rows)
    s.Fail(c, c.spec->name + ": there is no row " + c.arg(arg) + " (the roster has " +
                  std::to_string(rows) + " rows)");
  return row;
}

void ExpectEqual(Session& s, const Command& c, const std::string& expected,
                 const std::string& actual) {
  if (expected != actual)
    s.Fail(c, c.source + ": expected " + Quoted(expected) + ", actual " + Quoted(actual));
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

void Set(Session& s, const Command& c) { s.app.form().SetText(c.arg(0), c.arg(1)); }

void Check(Session& s, const Command& c) {
  s.app.form().SetChecked(c.arg(0), c.arg(1) == "on");
  s.app.Click(c.arg(0));
}

void Tick(Session& s, const Command& c) {
  ui::Form& form = s.app.form();
  const bool on = c.arg(1) == "on";
  if (c.arg(0) == "all") {
    for (int row = 0; row < form.RowCount(); ++row) form.SetTicked(row, on);
    return;
  }
  form.SetTicked(ExistingRow(s, c, 0), on);
}

void RowClick(Session& s, const Command& c) {
  s.app.form().SelectRow(ExistingRow(s, c, 0));
  s.app.Click(roster::kRosterControl);
}

void Dialog(Session& s, const Command& c) {
  if (c.arg(0) == "cancel")
    s.host.QueueDialogAnswer(std::nullopt);
  else
    s.host.QueueDialogAnswer(c.arg(0));
}

void Click(Session& s, const Command& c) { s.app.Click(c.arg(0)); }

void After(Session& s, const Command& c) {
  const std::int64_t due = s.loop.clock().NowMs() + c.number(0);
  std::shared_ptr<Command> nested = c.nested;
  s.loop.Schedule(due, [&s, nested] { nested->spec->run(s, *nested); });
}

void Wait(Session&, const Command& c) { runtime::WaitMs(c.number(0)); }

void Until(Session& s, const Command& c) {
  const int row = ExistingRow(s, c, 0);
  const std::string& text = c.arg(1);
  ui::Form& form = s.app.form();
  const std::int64_t deadline = s.loop.clock().NowMs() + s.until_timeout_ms;
  if (!s.loop.WaitUntil([&] { return form.Status(row) == text; }, deadline))
    s.Fail(c, c.source + ": timed out after " + std::to_string(s.until_timeout_ms) +
                  " ms, expected " + Quoted(text) + ", actual " + Quoted(form.Status(row)));
}

// Waits, running due commands, until exactly n threads started by Orvo run (workers, support
// threads, the stop thread). A thread's end changes nothing on screen, so the count is looked
// at every 20 game milliseconds.
void UntilThreads(Session& s, const Command& c) {
  const std::int64_t deadline = s.loop.clock().NowMs() + s.until_timeout_ms;
  const int wanted = c.number(0);
  const auto done = [wanted] { return runtime::RunningThreads() == wanted; };
  while (!done()) {
    const std::int64_t now = s.loop.clock().NowMs();
    if (now >= deadline)
      s.Fail(c, c.source + ": timed out after " + std::to_string(s.until_timeout_ms) +
                    " ms, expected " + c.arg(0) + " threads, actual " +
                    std::to_string(runtime::RunningThreads()));
    s.loop.WaitUntil(done, std::min(deadline, now + 20));
  }
}

void Timeout(Session& s, const Command& c) { s.until_timeout_ms = c.number(0); }

void ExpectCell(Session& s, const Command& c) {
  const int row = ExistingRow(s, c, 0);
  ExpectEqual(s, c, c.arg(2), s.app.form().Cell(row, c.number(1)));
}

void ExpectMirror(Session& s, const Command& c) {
  ExpectEqual(s, c, c.arg(1), s.app.tables().SlotStatus.Get(ExistingRow(s, c, 0)));
}

void ExpectControl(Session& s, const Command& c) {
  ui::Form& form = s.app.form();
  const ui::ControlSpec* spec = form.Find(c.arg(0));
  const std::string actual = spec->kind == ui::ControlKind::CheckBox ? OnOff(form.Checked(c.arg(0)))
                                                                      : form.Text(c.arg(0));
  ExpectEqual(s, c, c.arg(1), actual);
}

void ExpectTicked(Session& s, const Command& c) {
  const int row = ExistingRow(s, c, 0);
  ExpectEqual(s, c, c.arg(1), OnOff(s.app.form().IsTicked(row)));
}

// Counts compare as numbers ("00" is 0), as `until threads` and `expect clients` compare them.
void ExpectRows(Session& s, const Command& c) {
  ExpectEqual(s, c, std::to_string(c.number(0)), std::to_string(s.app.form().RowCount()));
}

// Workers, support threads and stop threads alike: every thread started for a task.
void ExpectThreads(Session& s, const Command& c) {
  ExpectEqual(s, c, std::to_string(c.number(0)), std::to_string(runtime::RunningThreads()));
}

void Show(Session& s, const Command&) {
  const std::vector<ui::RosterRow> rows = s.app.form().Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string line = std::to_string(i + 1) + "\t" + (rows[i].ticked ? "x" : "-");
    for (int column = 1; column < ui::kRosterColumns; ++column) line += "\t" + rows[i].cells[column];
    s.out.Line(line);
  }
}

void Echo(Session& s, const Command& c) { s.out.Line(c.arg(0)); }

void Quit(Session& s, const Command&) { s.Finish(kExitOk, true); }

std::vector<CommandSpec>& Table() {
  static std::vector<CommandSpec> table = {
      {"set", {Arg::TextControl, Arg::Text}, Set},
      {"check", {Arg::CheckBox, Arg::OnOff}, Check},
      {"tick", {Arg::RowOrAll, Arg::OnOff}, Tick},
      {"rowclick", {Arg::Row}, RowClick},
      {"dialog", {Arg::Text}, Dialog},
      {"click", {Arg::Button}, Click},
      {"after", {Arg::Millis, Arg::Command}, After},
      {"wait", {Arg::Millis}, Wait},
      {"until", {Arg::Row, Arg::Text}, Until},
      {"until threads", {Arg::Count}, UntilThreads},
      {"timeout", {Arg::Millis}, Timeout},
      {"expect cell", {Arg::Row, Arg::Column, Arg::Text}, ExpectCell},
      {"expect mirror", {Arg::Row, Arg::Text}, ExpectMirror},
      {"expect control", {Arg::ValueControl, Arg::Text}, ExpectControl},
      {"expect ticked", {Arg::Row, Arg::OnOff}, ExpectTicked},
      {"expect rows", {Arg::Count}, ExpectRows},
      {"expect threads", {Arg::Count}, ExpectThreads},
      {"show", {}, Show},
      {"echo", {Arg::Text}, Echo},
      {"quit", {}, Quit},
  };
  return table;
}

}  // namespace

const std::vector<CommandSpec>& CommandTable() { return Table(); }

void AddCommand(CommandSpec spec) { Table().push_back(std::move(spec)); }

void Session::Finish(int code, bool close_window) {
  finish(code, close_window);
  std::abort();  // `finish` never returns
}

void Session::Fail(const Command& command, const std::string& message) {
  out.Error("line " + std::to_string(command.line) + ": " + message);
  Finish(kExitFailed, false);
}

void RunScript(Session& session, const std::vector<Command>& commands) {
  for (const Command& command : commands) command.spec->run(session, command);
  session.Finish(kExitOk, true);
}

}  // namespace orvo::console
