#pragma once
// The slot script object: everything a routine working for one account slot does, in the words
// of the task descriptions. A worker gets one from the start button that started it and hands it
// to every routine it calls; a routine reaches the process's tables only through it.
//
//   // src/tasks/activities/daily_reward.cpp
//   namespace {
//   constexpr Look kRewardIcon{{555, 2, 666, 44}, "奖励.bmp|奖励1.bmp", "505050"};
//   constexpr Look kClaimButton{{300, 200, 900, 600}, "领取.bmp"};
//   }  // namespace
//
//   void ClaimDailyReward(Slot& s) {
//     s.Status("领取奖励");                       // not written once the slot is stopped
//     while (!s.Stopped()) {
//       if (const Found icon = s.Find(kRewardIcon)) {
//         s.ClickFound(icon, 10, 10);
//         break;
//       }
//       s.Press(Key::Escape);
//       s.Pause();                                // 100–300 ms
//     }
//     if (s.Shown(kClaimButton)) s.Click(512, 400);
//     s.WaitBetween(200ms, 400ms);
//     s.StartSupport(kReviveSupport, ReviveUntilStopped);  // one per slot while it runs
//     if (s.Text("组合框3") == "领取全部") …             // read afresh at every call
//   }
//
// Slot numbers are 1-based (slot s is roster row s−1). A Slot is the process's parts and a number
// (and, for a login worker, the window it started with): copy it freely; every read goes to the
// live tables.
//
// Made by the start-button procedure for each worker (and by StartSupport for each support
// thread); outside a worker, from the process's parts: Slot s(parts, 3).

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "plugin/plugin_object.h"
#include "runtime/key.h"
#include "runtime/look.h"
#include "runtime/parts.h"
#include "runtime/search.h"
#include "runtime/thread.h"

namespace orvo::runtime {

using namespace std::chrono_literals;

class Slot;
// A routine of a game script: a worker's task, a step of it, or a support thread's loop.
using SlotRoutine = void (*)(Slot&);

class Slot {
 public:
  Slot(Parts parts, int number) : parts_(parts), number_(number) {}

  int number() const { return number_; }
  const Parts& parts() const { return parts_; }
  // Another slot of the same process (relays between slots).
  Slot Other(int number) const { return Slot(parts_, number); }
  // The slot's plugin object, for what no verb below covers.
  plugin::PluginObject& plugin() const;
  // The slot's game window, read afresh (a new login rebuilds the table); 0 when it has none.
  plugin::WindowHandle window() const;
  // The same slot working in `window` whatever later logins do to the window table: a login
  // worker takes the window bound for it once, when it starts, and types into no other (and
  // into none once a later login has bound its object to another).
  Slot WithWindow(plugin::WindowHandle window) const;

  // --- Looking (on the slot's plugin object, client pixels of its window) ---
  Found Find(const Look& look) const;
  // A search spelled out where no named look fits.
  Found Search(const Region& region, std::string_view pictures,
               std::string_view delta = kExactColours, double similarity = kDefaultSimilarity,
               int direction = 0) const;
  Found FindText(const TextLook& look) const;
  bool Shown(const Look& look) const { return Find(look).found(); }
  bool Shown(const TextLook& look) const { return FindText(look).found(); }

  // --- Mouse and keys ---
  // Clicks the way a person does: move, pause, move again, pause, click, pause (300–900 ms in
  // all; the second move catches a window that dropped the first).
  void Click(int x, int y) const;
  void Click(Point at) const { Click(at.x, at.y); }
  void RightClick(int x, int y) const;
  void RightClick(Point at) const { RightClick(at.x, at.y); }
  void DoubleClick(int x, int y) const;
  void DoubleClick(Point at) const { DoubleClick(at.x, at.y); }
  // Click where a search found its image, shifted by (dx, dy). Nothing when it found nothing.
  void ClickFound(const Found& found, int dx = 0, int dy = 0) const;
  // The plain plugin operations, no pauses.
  void MoveTo(int x, int y) const;
  void MoveTo(Point at) const { MoveTo(at.x, at.y); }
  void LeftClick() const;  // where the mouse is
  void Wheel() const;      // one step of the wheel, down
  void Press(Key key) const;
  void Down(Key key) const;
  void Up(Key key) const;
  // Types into the slot's own window. With no window the text would go to whatever window is in
  // front, so nothing is typed; nor with a window of its own (WithWindow) that its object is no
  // longer bound to. Returns whether it was sent.
  bool Type(const std::string& text) const;

  // --- Time (game time; a force-ended worker unwinds in any of these) ---
  void Pause() const;  // a random 100–300 ms
  void Wait(std::chrono::milliseconds duration) const;
  void WaitBetween(std::chrono::milliseconds low, std::chrono::milliseconds high) const;
  // Seeds the thread's random generator from the tick count (where a description says so).
  void Reseed() const;

  // --- Status and stop ---
  // Whether the slot has been told to stop: its mirror reads "停止".
  bool Stopped() const;
  // Writes the status cell unless the slot is stopped; the test and the write are one step
  // under StatusLock, so a stop landing in between is never overwritten. Returns whether written.
  bool Status(const std::string& text) const;
  // Writes the status cell in any case (closing texts, texts written regardless); a worker
  // force-ended meanwhile ends here instead (WriteStatusAlways).
  void StatusAlways(const std::string& text) const;
  // The real status cell (a condition on "the cell reads X" reads this, never a local copy).
  std::string Cell() const;
  // The slot's mirror (SlotStatus): "停止", "下一点", or whatever was copied into it.
  std::string Mirror() const;
  // Replaces the mirror unless it reads "停止"; returns whether it did.
  bool SetMirror(const std::string& text) const;
  // Replaces the mirror only while it reads exactly `expected` (never "停止"): a signal such as
  // "下一点" that arrived since the caller read the mirror survives for its next check.
  bool ReplaceMirror(const std::string& expected, const std::string& text) const;

  // --- The window's controls and the roster ---
  // An edit box's or drop-down's text, read afresh at every call.
  std::string Text(const std::string& control) const;
  bool Checked(const std::string& control) const;
  // The number of roster rows.
  int Rows() const;
  // Whether this slot's (or another slot's) roster row is ticked.
  bool Ticked() const { return Ticked(number_); }
  bool Ticked(int slot) const;
  // The slot's account line ("account=password") of the last one-click login.
  std::string Account() const;

  // --- Threads ---
  // The list the stop button force-ends, and the one it never touches.
  ThreadList& WorkerThreads() const;
  ThreadList& SecondaryThreads() const;
  // How many rows a routine that walks the workers' rows may walk: the entries of WorkerThreads,
  // at most the roster's rows.
  int WorkerRows() const;
  // Starts `routine` on a support thread for this slot, with a Slot of its own, and records its
  // handle in WorkerThreads (before the routine runs), unless a support thread of the same kind
  // still runs for this slot. Returns the handle, or nullptr when one of that kind still runs.
  // A worker force-ended meanwhile ends here instead (ForcedEnd) and starts nothing.
  ThreadHandlePtr StartSupport(std::string_view kind, SlotRoutine routine) const;

 private:
  int Row() const { return number_ - 1; }

  Parts parts_;
  int number_;
  std::optional<plugin::WindowHandle> window_;  // set: the window it works in, fixed
};

// Kinds of support threads that several tasks start.
inline constexpr std::string_view kReviveSupport = "revive";

}  // namespace orvo::runtime
