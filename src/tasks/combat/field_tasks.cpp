/*
 * Plays short, fixed sequences of key presses and clicks into one slot's game, with waits between
 * the inputs. The chariot commands and auto-fight share PressWithCtrl. InviteToRide and SafeRevive
 * first look for a picture and do nothing without it; SafeRevive alone repeats.
 */
#include "tasks/combat/field_tasks.h"

#include "runtime/held_key.h"
#include "runtime/screen_actions.h"

namespace orvo::tasks::combat {

using namespace runtime;

namespace {

constexpr Look kChariotInBar{{136, 675, 513, 744}, "战车1.bmp", "505050", kDefaultSimilarity, 3};
constexpr Look kSafeReviveButton{{103, 118, 1143, 658},
                                 "安全复活.bmp|安全复活1.bmp|安全复活3.bmp"};

}  // namespace

void PressWithCtrl(Slot& s, Key key) {
  s.Pause();
  // Ctrl stays down until this object goes out of scope, so the key press and both waits fall
  // inside the hold.
  const HeldKey ctrl(s, Key::Ctrl);
  s.WaitBetween(100ms, 200ms);
  s.Press(key);
  s.WaitBetween(100ms, 200ms);
}

void Mount(Slot& s) {
  s.Wait(500ms);
  s.Press(Key::T);
  s.Wait(500ms);
}

void SummonChariot(Slot& s) {
  PressWithCtrl(s, Key::W);
}

void LeaveChariot(Slot& s) {
  PressWithCtrl(s, Key::Q);
}

void AutoFight(Slot& s) {
  PressWithCtrl(s, Key::Z);
  ClickConfirmButtons(s);
  s.WaitBetween(100ms, 200ms);
}

void LockTarget(Slot& s) {
  s.Pause();
  s.Press(Key::Tab);
  s.Pause();
  s.Press(Key::Digit1);
  s.WaitBetween(500ms, 1000ms);
}

void InviteToRide(Slot& s) {
  if (!s.Shown(kChariotInBar)) return;
  s.Click(483, 722);
  s.Wait(1000ms);
  s.Click(255, 150);
  s.Wait(1000ms);
  s.Click(377, 438);
  s.Wait(500ms);
  ClosePopups(s);
  s.Wait(500ms);
}

void AcceptCartTask(Slot& s) {
  ClosePopups(s);
  s.Pause();
  OpenDailyActivities(s);
  s.Pause();
  s.Click(391, 659);
  s.Wait(1500ms);
  s.Click(349, 457);
  s.Wait(1500ms);
  ClickConfirmButtons(s);
  s.Wait(1000ms);
  ClosePopups(s);
}

void SafeRevive(Slot& s) {
  if (!s.Shown(kSafeReviveButton)) return;
  while (!s.Stopped()) {
    // Searched afresh each round, so the click follows a button that has moved, and a miss ends
    // the loop.
    const Found button = s.Find(kSafeReviveButton);
    if (!button) return;
    s.Pause();
    s.MoveTo(button.x, button.y);
    s.Pause();
    s.LeftClick();
    s.Pause();
  }
}

}  // namespace orvo::tasks::combat
