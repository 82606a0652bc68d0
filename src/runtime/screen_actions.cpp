#include "runtime/screen_actions.h"

#include "runtime/pause.h"

namespace orvo::runtime {

namespace {

constexpr Region kWholeClient{3, 2, 1272, 795};
// Close buttons may sit partly above the client area.
constexpr Region kCloseButtons{3, -10, 1272, 795};
constexpr Region kBigMapCorner{1186, 37, 1279, 353};
constexpr Region kDragonflyPanelArea{108, 101, 1206, 681};
constexpr Region kBagBar{78, 660, 1166, 798};
constexpr Region kReviveButtons{103, 118, 1143, 658};
constexpr Region kDailyIconArea{615, 5, 722, 48};

// A lower similarity than elsewhere: the confirm buttons are drawn over changing scenery.
constexpr double kConfirmSimilarity = 0.8;

}  // namespace

void ClickNeutralSpot(Slot& s) {
  s.Reseed();
  s.MoveTo(kNeutralX, kNeutralY);
  s.Pause();
}

void ClickConfirmButtons(Slot& s) {
  while (true) {
    s.Reseed();
    const Found at = s.Search(kWholeClient, kConfirmList, kExactColours, kConfirmSimilarity);
    if (!at) return;
    s.Pause();
    s.MoveTo(at.x, at.y);
    s.Pause();
    s.LeftClick();
    s.Pause();
    // A stopped slot still clears what it finds first (the closing steps of many scripts come
    // after a stop). But a button that its click does not remove would hold a worker reached
    // only through its mirror, as capture workers are, here for ever.
    if (s.Stopped()) return;
  }
}

void ClosePopups(Slot& s) {
  s.Reseed();
  while (true) {
    const Found at = s.Search(kCloseButtons, kLongCloseList);
    if (!at) return;
    s.Pause();
    // Two pixels right of the match's corner lands inside the cross of every close button.
    s.ClickFound(at, 2, 0);
    ClickNeutralSpot(s);
    s.Pause();
    if (s.Stopped()) return;  // as in ClickConfirmButtons
  }
}

void OpenBigMap(Slot& s) {
  while (true) {
    s.Reseed();
    if (s.Search(kBigMapCorner, kBigMapShown)) return;
    s.Press(Key::M);
    s.Pause();
    s.Pause();
    // Any closable panel counts: the M key then toggled something else, which the caller clears.
    if (s.Search(kWholeClient, kCloseList)) return;
    s.Pause();
    if (s.Stopped()) return;
    s.Pause();
  }
}

void OpenDragonfly(Slot& s) {
  s.Reseed();
  while (true) {
    // Capture workers are never force-ended: without this test an account with no dragonfly
    // would spin here for ever and keep writing over the "停止" in its cell.
    if (s.Stopped()) return;
    if (s.Search(kDragonflyPanelArea, kDragonflyPanel)) {
      s.MoveTo(204, 199);
      return;
    }
    const Found item = s.Search(kBagBar, kDragonflyItem);
    if (!item) {
      s.StatusAlways(kNoDragonflyText);
      continue;
    }
    s.RightClick(item.x, item.y);
    s.Pause();
  }
}

void ConfirmDragonfly(Slot& s) {
  while (s.Search(kDragonflyPanelArea, kDragonflyConfirm)) {
    ClickConfirmButtons(s);
    s.Wait(50ms);
    s.Wait(200ms);
    // A stopped slot still confirms the teleport it has begun, once. But a confirmation that no
    // button of the list closes would hold a capture worker, which is never force-ended, here
    // for ever.
    if (s.Stopped()) return;
  }
}

void ReviveIfDead(Slot& s) {
  s.Reseed();
  const Found at = s.Search(kReviveButtons, kReviveList);
  if (!at) return;
  s.MoveTo(at.x, at.y);
  s.Pause();
  s.LeftClick();
  s.Pause();
}

void ReviveUntilStopped(Slot& s) {
  while (true) {
    if (s.Stopped()) return;
    ReviveIfDead(s);
    LongPause();
    LongPause();
    if (s.Stopped()) return;
    ReviveIfDead(s);
  }
}

void OpenDailyActivities(Slot& s) {
  s.Pause();
  s.Reseed();
  while (true) {
    // Same reason as in OpenDragonfly: a stopped worker must not wait here for ever.
    if (s.Stopped()) return;
    ClosePopups(s);
    ShortPause();
    ClosePopups(s);
    ShortPause();
    const Found at = s.Search(kDailyIconArea, kDailyActivitiesIcon, "505050");
    if (!at) continue;
    ShortPause();
    s.MoveTo(at.x + 20, at.y + 20);
    s.Status(kDailyXText + std::to_string(at.x));
    s.Wait(500ms);
    s.Status(kDailyYText + std::to_string(at.y));
    s.Wait(500ms);
    s.ClickFound(at, 20, 20);
    return;
  }
}

void CloseGameMenus(Slot& s) {
  for (int i = 0; i < 6; ++i) {
    s.Press(Key::Escape);
    s.Pause();
  }
  // A menu that never closes must not hold a stopped worker here.
  while (!s.Stopped() && s.Shown(kGameMenuShown)) {
    s.Press(Key::Escape);
    s.Pause();
  }
}

void TypeIntoAccountField(Slot& s, const std::string& account) {
  for (int i = 0; i < 25; ++i) {
    s.Press(Key::Back);
    s.Wait(10ms);
    s.Press(Key::Delete);
  }
  s.Pause();
  s.Type(account);
  s.Wait(50ms);
}

}  // namespace orvo::runtime
