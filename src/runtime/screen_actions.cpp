#include "runtime/screen_actions.h"

#include "runtime/pause.h"
#include "runtime/search.h"
#include "runtime/stop_protocol.h"
#include "runtime/wait.h"

namespace orvo::runtime {

namespace {

enum class Click { Left, Right, Double };

void ClickLike(Click click, int slot, int x, int y) {
  plugin::PluginObject& p = SlotPlugin(slot);
  Reseed();
  p.MoveTo(x, y);
  RandomPause();
  // Moved twice: the game sometimes drops the first move of a window that was not under the
  // mouse, and a click then lands where the cursor was.
  p.MoveTo(x, y);
  RandomPause();
  switch (click) {
    case Click::Left:
      p.LeftClick();
      break;
    case Click::Right:
      p.RightClick();
      break;
    case Click::Double:
      p.LeftDoubleClick();
      break;
  }
  RandomPause();
}

}  // namespace

void ClickAt(int slot, int x, int y) {
  ClickLike(Click::Left, slot, x, y);
}
void RightClickAt(int slot, int x, int y) {
  ClickLike(Click::Right, slot, x, y);
}
void DoubleClickAt(int slot, int x, int y) {
  ClickLike(Click::Double, slot, x, y);
}

void ClickNeutralSpot(int slot) {
  Reseed();
  SlotPlugin(slot).MoveTo(kNeutralX, kNeutralY);
  RandomPause();
}

void ClickConfirmButtons(int slot) {
  plugin::PluginObject& p = SlotPlugin(slot);
  while (true) {
    Reseed();
    // A lower similarity than elsewhere: the confirm buttons are drawn over changing scenery.
    const auto at = FoundAt(slot, {3, 2, 1272, 795}, kConfirmList, kExactColours, 0.8);
    if (!at) return;
    RandomPause();
    p.MoveTo(at->x, at->y);
    RandomPause();
    p.LeftClick();
    RandomPause();
  }
}

void ClosePopups(int slot) {
  Reseed();
  while (true) {
    const auto at = FoundAt(slot, {3, -10, 1272, 795}, kLongCloseList);
    if (!at) return;
    RandomPause();
    // Two pixels right of the match's corner lands inside the cross of every close button.
    ClickAtFound(slot, *at, 2, 0);
    ClickNeutralSpot(slot);
    RandomPause();
  }
}

void OpenBigMap(int slot) {
  while (true) {
    Reseed();
    if (FoundAt(slot, {1186, 37, 1279, 353}, kBigMapShown)) return;
    SlotPlugin(slot).KeyPress(kKeyM);
    RandomPause();
    RandomPause();
    // Any closable panel counts: the M key then toggled something else, which the caller clears.
    if (FoundAt(slot, {3, 2, 1272, 795}, kCloseList)) return;
    RandomPause();
    if (IsStopped(slot)) return;
    RandomPause();
  }
}

void OpenDragonfly(int slot) {
  Reseed();
  while (true) {
    // Capture workers are never force-ended: without this test an account with no dragonfly
    // would spin here for ever and keep writing over the "停止" in its cell.
    if (IsStopped(slot)) return;
    if (FoundAt(slot, {108, 101, 1206, 681}, kDragonflyPanel)) {
      SlotPlugin(slot).MoveTo(204, 199);
      return;
    }
    const auto item = FoundAt(slot, {78, 660, 1166, 798}, kDragonflyItem);
    if (!item) {
      WriteStatus(slot, kNoDragonflyText);
      continue;
    }
    RightClickAt(slot, item->x, item->y);
    RandomPause();
  }
}

void ConfirmDragonfly(int slot) {
  while (FoundAt(slot, {108, 101, 1206, 681}, kDragonflyConfirm)) {
    ClickConfirmButtons(slot);
    WaitMs(50);
    WaitMs(200);
  }
}

void ReviveIfDead(int slot) {
  Reseed();
  const auto at = FoundAt(slot, {103, 118, 1143, 658}, kReviveList);
  if (!at) return;
  plugin::PluginObject& p = SlotPlugin(slot);
  p.MoveTo(at->x, at->y);
  RandomPause();
  p.LeftClick();
  RandomPause();
}

void ReviveUntilStopped(int slot) {
  while (true) {
    if (IsStopped(slot)) return;
    ReviveIfDead(slot);
    LongPause();
    LongPause();
    if (IsStopped(slot)) return;
    ReviveIfDead(slot);
  }
}

void OpenDailyActivities(int slot) {
  RandomPause();
  Reseed();
  while (true) {
    // Same reason as in OpenDragonfly: a stopped worker must not wait here for ever.
    if (IsStopped(slot)) return;
    ClosePopups(slot);
    ShortPause();
    ClosePopups(slot);
    ShortPause();
    const auto at = FoundAt(slot, {615, 5, 722, 48}, kDailyActivitiesIcon, "505050");
    if (!at) continue;
    ShortPause();
    SlotPlugin(slot).MoveTo(at->x + 20, at->y + 20);
    WriteStatus(slot, kDailyXText + std::to_string(at->x));
    WaitMs(500);
    WriteStatus(slot, kDailyYText + std::to_string(at->y));
    WaitMs(500);
    ClickAtFound(slot, *at, 20, 20);
    return;
  }
}

void ClickNeutralSpot(Slot& s) { ClickNeutralSpot(s.number()); }
void ClickConfirmButtons(Slot& s) { ClickConfirmButtons(s.number()); }
void ClosePopups(Slot& s) { ClosePopups(s.number()); }
void OpenBigMap(Slot& s) { OpenBigMap(s.number()); }
void OpenDragonfly(Slot& s) { OpenDragonfly(s.number()); }
void ConfirmDragonfly(Slot& s) { ConfirmDragonfly(s.number()); }
void ReviveIfDead(Slot& s) { ReviveIfDead(s.number()); }
void ReviveUntilStopped(Slot& s) { ReviveUntilStopped(s.number()); }
void OpenDailyActivities(Slot& s) { OpenDailyActivities(s.number()); }

void CloseGameMenus(Slot& s) {
  for (int i = 0; i < 6; ++i) {
    s.Press(Key::Escape);
    s.Pause();
  }
  while (s.Shown(kGameMenuShown)) {
    s.Press(Key::Escape);
    s.Pause();
  }
}

}  // namespace orvo::runtime
