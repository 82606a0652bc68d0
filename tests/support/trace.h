#pragma once
// One shared record of everything the scripts under test did, in order, with the game time it
// happened at: every call on a scene plugin (searches with their answers, moves, clicks, keys,
// typed text, set-up calls) and every write of a status cell. Tests filter it by kind and slot
// and compare short lists:
//
//   EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{660, 30}));
//   EXPECT_EQ(trace.Statuses(1).back(), "打出日常y10");
//   EXPECT_THAT(trace.Lines(1), Contains("key 77"));

#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/search.h"

namespace orvo::runtime {
// Readable points in failure messages.
void PrintTo(const Point& point, std::ostream* os);
}  // namespace orvo::runtime

namespace orvo::testing {

using runtime::Point;
using runtime::Region;

enum class Op {
  Find,      // FindPicE
  FindText,  // FindStrE
  Move,      // MoveTo
  LeftClick,
  RightClick,
  DoubleClick,  // LeftDoubleClick
  Wheel,        // WheelDown
  KeyPress,
  KeyDown,
  KeyUp,
  Type,    // SendString
  Setup,   // SetPath, SetDict, BindWindowEx, and any other call the scene does not act on
  Status,  // a status cell was written (roster column 4)
};

struct TraceEvent {
  std::int64_t at_ms = 0;
  int slot = 0;  // 0: the screen plugins (UiPlugin, SetupPlugin)
  Op op = Op::Find;
  Point point{0, 0};         // Move: the target; clicks and wheel: where the mouse was
  int key = 0;               // key operations: the virtual-key code
  std::uint32_t window = 0;  // Type: the window handed to SendString
  std::string text;          // searches: the template list; Type, Status: the text; Setup: the call
  // Searches only.
  Region region{0, 0, 0, 0};
  std::string delta;
  double similarity = 0;
  int direction = 0;
  std::string result;  // the find-result text

  // A short line: "find 地图显.bmp -> -1|-1|-1", "move 683,193", "click 660,30",
  // "rclick 5,6", "dclick 5,6", "wheel 5,6", "key 77", "keydown 65", "keyup 65", "type abc",
  // "setup SetPath …", "status 停止".
  std::string Line() const;
};

class Trace {
 public:
  static constexpr int kAnySlot = -1;

  void Add(TraceEvent event);
  void Clear();

  std::vector<TraceEvent> Events(int slot = kAnySlot) const;
  std::vector<TraceEvent> Of(Op op, int slot = kAnySlot) const;
  // Where each operation of that kind happened, in order.
  std::vector<Point> Moves(int slot = kAnySlot) const;
  std::vector<Point> Clicks(int slot = kAnySlot) const;  // left clicks
  std::vector<Point> RightClicks(int slot = kAnySlot) const;
  std::vector<Point> DoubleClicks(int slot = kAnySlot) const;
  std::vector<int> Keys(int slot = kAnySlot) const;  // KeyPress codes
  std::vector<std::string> Typed(int slot = kAnySlot) const;
  std::vector<std::string> Statuses(int slot = kAnySlot) const;
  // The template lists searched (FindPicE), in order.
  std::vector<std::string> Searches(int slot = kAnySlot) const;
  // Every event as its Line(), optionally only those of some kinds.
  std::vector<std::string> Lines(int slot = kAnySlot) const;
  std::vector<std::string> Lines(int slot, std::initializer_list<Op> ops) const;
  // Every event as "[ms] slot: line", one per line: the thing to print when a test fails.
  std::string Dump() const;

 private:
  template <typename T, typename F>
  std::vector<T> Collect(Op op, int slot, F&& f) const;

  mutable std::mutex mutex_;
  std::vector<TraceEvent> events_;
};

}  // namespace orvo::testing
