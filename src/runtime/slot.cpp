#include "runtime/slot.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "base/thread_control.h"
#include "runtime/pause.h"
#include "runtime/stop_protocol.h"
#include "runtime/wait.h"

namespace orvo::runtime {

namespace {

enum class Button { Left, Right, Double };

void ClickLike(const Slot& s, Button button, int x, int y) {
  plugin::PluginObject& p = s.plugin();
  Reseed();
  p.MoveTo(x, y);
  RandomPause();
  p.MoveTo(x, y);
  RandomPause();
  switch (button) {
    case Button::Left:
      p.LeftClick();
      break;
    case Button::Right:
      p.RightClick();
      break;
    case Button::Double:
      p.LeftDoubleClick();
      break;
  }
  RandomPause();
}

std::int32_t ClampedMs(std::chrono::milliseconds duration) {
  const auto ms = duration.count();
  if (ms <= 0) return 0;
  return static_cast<std::int32_t>(
      std::min<decltype(duration.count())>(ms, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

plugin::PluginObject& Slot::plugin() const {
  return parts_.tables.Plugin(number_);
}

plugin::WindowHandle Slot::window() const {
  return window_ ? *window_ : parts_.tables.Window(number_);
}

Slot Slot::WithWindow(plugin::WindowHandle window) const {
  Slot fixed = *this;
  fixed.window_ = window;
  return fixed;
}

Found Slot::Find(const Look& look) const {
  return Search(look.region, look.pictures, look.delta, look.similarity, look.direction);
}

Found Slot::Search(const Region& region, std::string_view pictures, std::string_view delta,
                   double similarity, int direction) const {
  return plugin::ParseFindResult(plugin().FindPicE(region.x1, region.y1, region.x2, region.y2,
                                                   std::string(pictures), std::string(delta),
                                                   similarity, direction));
}

Found Slot::FindText(const TextLook& look) const {
  const Region& r = look.region;
  return plugin::ParseFindResult(plugin().FindStrE(r.x1, r.y1, r.x2, r.y2, std::string(look.words),
                                                   std::string(look.colours), look.similarity));
}

void Slot::Click(int x, int y) const {
  ClickLike(*this, Button::Left, x, y);
}
void Slot::RightClick(int x, int y) const {
  ClickLike(*this, Button::Right, x, y);
}
void Slot::DoubleClick(int x, int y) const {
  ClickLike(*this, Button::Double, x, y);
}

void Slot::ClickFound(const Found& found, int dx, int dy) const {
  if (!found) return;
  Click(found.x + dx, found.y + dy);
}

void Slot::MoveTo(int x, int y) const {
  plugin().MoveTo(x, y);
}
void Slot::LeftClick() const {
  plugin().LeftClick();
}
void Slot::Wheel() const {
  plugin().WheelDown();
}
void Slot::Press(Key key) const {
  plugin().KeyPress(Code(key));
}
void Slot::Down(Key key) const {
  plugin().KeyDown(Code(key));
}
void Slot::Up(Key key) const {
  plugin().KeyUp(Code(key));
}

bool Slot::Type(const std::string& text) const {
  const plugin::WindowHandle own = window();
  if (own == 0) return false;
  // A worker with a window of its own whose object a later login has bound to another client
  // (the clients' order changed when one died) looks and clicks in that other client: what it
  // types, a password, would go to a window where another slot's login is typing.
  if (window_ && plugin().bound_window() != own) return false;
  plugin().SendString(own, text);
  return true;
}

void Slot::Pause() const {
  RandomPause();
}
void Slot::Wait(std::chrono::milliseconds duration) const {
  WaitMs(ClampedMs(duration));
}
void Slot::WaitBetween(std::chrono::milliseconds low, std::chrono::milliseconds high) const {
  runtime::Pause(ClampedMs(low), ClampedMs(high));
}
void Slot::Reseed() const {
  runtime::Reseed();
}

bool Slot::Stopped() const {
  return parts_.tables.SlotStatus.IsStopped(Row());
}

bool Slot::Status(const std::string& text) const {
  return WriteStatusUnlessStopped(parts_, number_, text);
}

void Slot::StatusAlways(const std::string& text) const {
  WriteStatusAlways(parts_, number_, text);
}

std::string Slot::Cell() const {
  return parts_.form.Status(Row());
}

std::string Slot::Mirror() const {
  return parts_.tables.SlotStatus.Get(Row());
}

bool Slot::SetMirror(const std::string& text) const {
  return SetMirrorUnlessStopped(parts_, number_, text);
}

bool Slot::ReplaceMirror(const std::string& expected, const std::string& text) const {
  return runtime::ReplaceMirror(parts_, number_, expected, text);
}

std::string Slot::Text(const std::string& control) const {
  return parts_.form.Text(control);
}
bool Slot::Checked(const std::string& control) const {
  return parts_.form.Checked(control);
}
int Slot::Rows() const {
  return parts_.form.RowCount();
}
bool Slot::Ticked(int slot) const {
  return parts_.form.IsTicked(slot - 1);
}
std::string Slot::Account() const {
  return parts_.tables.SlotAccounts.At(static_cast<std::size_t>(Row())).value_or("");
}

ThreadList& Slot::WorkerThreads() const {
  return parts_.tables.WorkerThreads;
}
ThreadList& Slot::SecondaryThreads() const {
  return parts_.tables.SecondaryThreads;
}

int Slot::WorkerRows() const {
  const auto workers = static_cast<long long>(parts_.tables.WorkerThreads.Count());
  return static_cast<int>(std::min<long long>(workers, Rows()));
}

ThreadHandlePtr Slot::StartSupport(std::string_view kind, SlotRoutine routine) const {
  // A worker force-ended inside a search starts nothing after the stop's walk, which would
  // never reach it.
  CheckForcedEnd();
  const Parts parts = parts_;
  return parts_.tables.SupportThreads.StartUnlessRunning(number_, kind, [&] {
    return StartRecorded(
        parts_.tables.WorkerThreads,
        [parts, routine](int number) {
          Slot own(parts, number);
          routine(own);
        },
        number_);
  });
}

}  // namespace orvo::runtime
