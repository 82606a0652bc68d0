/*
 * Watches the screen for skill icons or an invincibility indicator and answers with key presses,
 * pass after pass. Casting tests the two icons in turn, while summoning goes on only as long as
 * its indicator shows.
 */
#include "tasks/combat/invincibility.h"

namespace orvo::tasks::combat {

using namespace runtime;

namespace {

constexpr Look kAfterimageSkill{
    {116, 667, 1169, 801},
    "孤光残影.bmp|孤光残影1.bmp|孤光残影2.bmp|孤光残影4.bmp|孤光残影5.bmp",
    "505050"};
constexpr Look kInvincibilityIndicator{
    {432, 9, 719, 221},
    "无敌.bmp|无敌1.bmp|无敌2.bmp|占无敌3.bmp|召唤小无敌.bmp|召唤小无敌1.bmp|召唤大无敌.bmp",
    "505050"};

}  // namespace

void CastInvincibleSkills(Slot& s) {
  s.Reseed();
  while (!s.Stopped()) {
    if (s.Shown(kAfterimageSkill)) {
      s.Press(Key::Digit7);
      s.WaitBetween(800ms, 1400ms);
      s.Status("释放孤光残影");
      // With the wait above, 12.8 to 13.4 s pass before the other icon is tested.
      s.Wait(12s);
    }
    if (s.Shown(kInvincibilitySkill)) {
      s.WaitBetween(800ms, 1400ms);
      s.Press(Key::Digit8);
      s.Pause();
      s.Status("释放幻影迷踪");
      s.Wait(25s);
    }
    s.Press(Key::Digit0);
  }
}

void SummonInvincible(Slot& s) {
  s.Reseed();
  s.Press(Key::A);
  s.Pause();
  if (!s.Shown(kInvincibilityIndicator)) return;
  while (true) {
    s.Press(Key::A);
    s.Pause();
    // Key 5 needs the indicator to outlast two presses of A.
    if (!s.Shown(kInvincibilityIndicator)) return;
    s.Press(Key::Digit5);
    s.Pause();
    if (s.Stopped()) return;
    s.Pause();
  }
}

}  // namespace orvo::tasks::combat
