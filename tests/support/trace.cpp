#include "support/trace.h"

#include <algorithm>
#include <sstream>

namespace orvo::runtime {
void PrintTo(const Point& point, std::ostream* os) {
  *os << "(" << point.x << ", " << point.y << ")";
}
}  // namespace orvo::runtime

namespace orvo::testing {

namespace {
std::string At(const Point& p) {
  return std::to_string(p.x) + "," + std::to_string(p.y);
}
}  // namespace

std::string TraceEvent::Line() const {
  switch (op) {
    case Op::Find:
      return "find " + text + " -> " + result;
    case Op::FindText:
      return "findtext " + text + " -> " + result;
    case Op::Move:
      return "move " + At(point);
    case Op::LeftClick:
      return "click " + At(point);
    case Op::RightClick:
      return "rclick " + At(point);
    case Op::DoubleClick:
      return "dclick " + At(point);
    case Op::Wheel:
      return "wheel " + At(point);
    case Op::KeyPress:
      return "key " + std::to_string(key);
    case Op::KeyDown:
      return "keydown " + std::to_string(key);
    case Op::KeyUp:
      return "keyup " + std::to_string(key);
    case Op::Type:
      return "type " + text;
    case Op::Setup:
      return "setup " + text;
    case Op::Status:
      return "status " + text;
  }
  return "?";
}

void Trace::Add(TraceEvent event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

void Trace::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

std::vector<TraceEvent> Trace::Events(int slot) const {
  std::lock_guard lock(mutex_);
  std::vector<TraceEvent> out;
  for (const TraceEvent& e : events_)
    if (slot == kAnySlot || e.slot == slot) out.push_back(e);
  return out;
}

std::vector<TraceEvent> Trace::Of(Op op, int slot) const {
  std::vector<TraceEvent> out = Events(slot);
  out.erase(
      std::remove_if(out.begin(), out.end(), [op](const TraceEvent& e) { return e.op != op; }),
      out.end());
  return out;
}

template <typename T, typename F>
std::vector<T> Trace::Collect(Op op, int slot, F&& f) const {
  std::vector<T> out;
  for (const TraceEvent& e : Of(op, slot)) out.push_back(f(e));
  return out;
}

std::vector<Point> Trace::Moves(int slot) const {
  return Collect<Point>(Op::Move, slot, [](const TraceEvent& e) { return e.point; });
}
std::vector<Point> Trace::Clicks(int slot) const {
  return Collect<Point>(Op::LeftClick, slot, [](const TraceEvent& e) { return e.point; });
}
std::vector<Point> Trace::RightClicks(int slot) const {
  return Collect<Point>(Op::RightClick, slot, [](const TraceEvent& e) { return e.point; });
}
std::vector<Point> Trace::DoubleClicks(int slot) const {
  return Collect<Point>(Op::DoubleClick, slot, [](const TraceEvent& e) { return e.point; });
}
std::vector<int> Trace::Keys(int slot) const {
  return Collect<int>(Op::KeyPress, slot, [](const TraceEvent& e) { return e.key; });
}
std::vector<std::string> Trace::Typed(int slot) const {
  return Collect<std::string>(Op::Type, slot, [](const TraceEvent& e) { return e.text; });
}
std::vector<std::string> Trace::Statuses(int slot) const {
  return Collect<std::string>(Op::Status, slot, [](const TraceEvent& e) { return e.text; });
}
std::vector<std::string> Trace::Searches(int slot) const {
  return Collect<std::string>(Op::Find, slot, [](const TraceEvent& e) { return e.text; });
}

std::vector<std::string> Trace::Lines(int slot) const {
  std::vector<std::string> out;
  for (const TraceEvent& e : Events(slot)) out.push_back(e.Line());
  return out;
}

std::vector<std::string> Trace::Lines(int slot, std::initializer_list<Op> ops) const {
  std::vector<std::string> out;
  for (const TraceEvent& e : Events(slot))
    if (std::find(ops.begin(), ops.end(), e.op) != ops.end()) out.push_back(e.Line());
  return out;
}

std::string Trace::Dump() const {
  std::ostringstream os;
  for (const TraceEvent& e : Events())
    os << "[" << e.at_ms << "] " << e.slot << ": " << e.Line() << "\n";
  return os.str();
}

}  // namespace orvo::testing
