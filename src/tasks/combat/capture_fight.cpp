#include "tasks/combat/capture_fight.h"

#include "runtime/screen_actions.h"
#include "tasks/combat/invincibility.h"

namespace orvo::tasks::combat {

using namespace runtime;

namespace {

constexpr Look kReviveButton{{103, 118, 1143, 658}, "帮会原地.bmp|帮会原地1.bmp"};
constexpr Look kTotemButton{{141, 99, 1080, 706}, "双击图腾.bmp", "505050"};
constexpr Look kGuildEntry{{141, 99, 1080, 706}, "帮会f名字.bmp", "505050"};
constexpr Look kTotemPanel{{141, 99, 1080, 706}, "图腾双击.bmp", "505050"};
constexpr Look kCapturing{{141, 99, 1080, 706}, "占领中.bmp", "505050"};
// "大将脑袋2.bmp." keeps its trailing dot, and "大将脑袋4.bmp" is not in this list.
constexpr Look kGeneral{{4, 4, 1276, 797},
                        "大将头像.bmp|大将.bmp|大将1.bmp|大将3.bmp|大将4.bmp|大将5.bmp|大将6.bmp|"
                        "大将脑袋.bmp|大将脑袋1.bmp|大将脑袋2.bmp.|大将脑袋3.bmp|大将脑袋5.bmp",
                        "505050"};

constexpr char kCapturingText[] = "占领中";
constexpr char kSupportStartedText[] = "开始永久启动无敌线程";
constexpr char kGeneralText[] = "点大将";

// Where the totem button is clicked, below its picture; where the guild entry's capture button
// is, up and to the right of the guild's name; where the guild entry is double-clicked.
constexpr int kTotemDy = 37;
constexpr int kCaptureDx = 255, kCaptureDy = -57;
constexpr int kGuildEntryDy = 26;

void ReviveIfShown(Slot& s) {
  if (const Found revive = s.Find(kReviveButton)) {
    s.Pause();
    s.Click(revive.x, revive.y);
  }
}

// The revive loop and the invincibility loop, once per worker. A support thread of either kind
// that still runs for the slot (an earlier press's) is not started twice.
void StartSupportThreads(Slot& s, CaptureWorker& worker) {
  if (worker.support_started) return;
  s.StartSupport(kReviveSupport, ReviveUntilStopped);
  s.StatusAlways(kSupportStartedText);
  s.StartSupport(kInvincibilitySupport, CastInvincibleSkills);
  worker.support_started = true;
}

// Clicks the totem button (A) or the guild entry's capture button (C), which starts a capture.
void StartCapture(Slot& s, const Found& at, int dx, int dy) {
  s.Pause();
  s.Click(at.x + dx, at.y + dy);
  s.Status(kCapturingText);
  s.Pause();
  SummonInvincible(s);
}

// Opens the guild list (F) and double-clicks the guild entry when it shows.
void OpenGuildEntry(Slot& s) {
  s.Press(Key::F);
  s.Pause();
  if (const Found entry = s.Find(kGuildEntry)) {
    s.Pause();
    s.DoubleClick(entry.x, entry.y + kGuildEntryDy);
  }
  s.Pause();
}

// The labels of the capture pass, as its description names them.
enum class Label { A, B, C, D, E, Z };

void CaptureRevivingInPlace(Slot& s) {
  // Start.
  const Found revive = s.Find(kReviveButton);
  if (s.Stopped()) return;
  if (revive) {
    s.Pause();
    s.Click(revive.x, revive.y);
  }
  s.Pause();

  Label next = Label::A;
  while (true) {
    switch (next) {
      case Label::A: {
        if (s.Stopped()) return;
        s.Pause();
        if (const Found totem = s.Find(kTotemButton)) {
          StartCapture(s, totem, 0, kTotemDy);
          next = Label::Z;
        } else {
          next = Label::B;
        }
        break;
      }
      case Label::B:
        if (s.Stopped()) {
          next = Label::Z;
          break;
        }
        s.Pause();
        OpenGuildEntry(s);
        next = s.Shown(kTotemPanel) ? Label::C : Label::D;
        break;
      case Label::C: {
        if (s.Stopped()) {
          next = Label::E;
          break;
        }
        s.Pause();
        const Found entry = s.Find(kGuildEntry);
        if (!entry) {
          next = Label::E;
          break;
        }
        StartCapture(s, entry, kCaptureDx, kCaptureDy);
        if (s.Stopped()) return;
        s.Wait(50ms);
        break;  // C again
      }
      case Label::D:
        if (s.Stopped()) return;
        s.Pause();
        ReviveIfShown(s);
        s.Pause();
        next = Label::B;
        break;
      case Label::E:
        s.Pause();
        ReviveIfShown(s);
        s.Pause();
        next = Label::Z;
        break;
      case Label::Z:
        s.Pause();
        if (s.Shown(kCapturing)) return;
        if (s.Stopped()) return;
        s.Pause();
        ReviveIfShown(s);
        s.Pause();
        next = Label::A;
        break;
    }
  }
}

// Never clicks the revive button after its start: seeing it ends the pass (Z) or moves on to Z
// (D).
void CapturePlain(Slot& s) {
  // Start.
  if (!s.Shown(kInvincibilitySkill)) return;
  s.Pause();
  ReviveIfShown(s);
  s.Pause();

  Label next = Label::A;
  while (true) {
    switch (next) {
      case Label::A: {
        if (s.Stopped()) return;
        s.WaitBetween(500ms, 1500ms);
        s.Pause();
        if (const Found totem = s.Find(kTotemButton)) {
          StartCapture(s, totem, 0, kTotemDy);
          next = Label::Z;
        } else {
          next = Label::B;
        }
        break;
      }
      case Label::B:
        OpenGuildEntry(s);
        next = s.Shown(kTotemPanel) ? Label::C : Label::D;
        break;
      case Label::C: {
        const Found entry = s.Find(kGuildEntry);
        if (!entry) {
          next = Label::E;
          break;
        }
        StartCapture(s, entry, kCaptureDx, kCaptureDy);
        if (s.Stopped()) return;
        s.Pause();
        break;  // C again
      }
      case Label::D:
        if (s.Stopped()) return;
        s.Pause();
        if (s.Shown(kReviveButton)) {
          next = Label::Z;
        } else {
          s.Pause();
          next = Label::B;
        }
        break;
      case Label::E:
        s.Pause();
        if (!s.Shown(kReviveButton)) s.Pause();
        next = Label::Z;
        break;
      case Label::Z:
        s.Pause();
        if (s.Shown(kCapturing)) return;
        if (s.Stopped()) return;
        s.Pause();
        if (s.Shown(kReviveButton)) return;
        s.Pause();
        next = Label::A;
        break;
    }
  }
}

// The attack loop of the revive-in-place variant; ends only when the slot is stopped.
void AttackRevivingInPlace(Slot& s) {
  while (true) {
    s.Press(Key::Digit2);
    s.WaitBetween(500ms, 1000ms);
    s.Press(Key::Digit1);
    s.WaitBetween(500ms, 1000ms);
    s.Press(Key::A);
    s.Pause();
    if (s.Stopped()) return;
    ReviveIfShown(s);
    s.Pause();
    s.Press(Key::A);
    CastInvincibleSkills(s);
    s.Pause();
  }
}

void HitGeneralRevivingInPlace(Slot& s) {
  // 1.
  s.Pause();
  ReviveIfShown(s);
  s.Pause();
  s.Press(Key::A);
  s.Pause();
  CastInvincibleSkills(s);
  while (true) {
    // 2.
    if (const Found general = s.Find(kGeneral)) {
      s.Pause();
      s.DoubleClick(general.x, general.y);
      s.Pause();
      AttackRevivingInPlace(s);
      return;
    }
    // 3.
    if (s.Stopped()) return;
    s.Pause();
    ReviveIfShown(s);
    s.Pause();
    s.Press(Key::A);
    s.Pause();
    CastInvincibleSkills(s);
    s.Pause();
  }
}

enum class AttackEnd { Stopped, Died, Revived };

// The attack loop of the plain variant: ends when the slot is stopped or the account has died.
AttackEnd AttackPlain(Slot& s) {
  while (true) {
    s.Press(Key::Digit2);
    s.WaitBetween(500ms, 1000ms);
    s.Press(Key::Digit1);
    s.WaitBetween(500ms, 1000ms);
    s.Press(Key::A);
    s.WaitBetween(500ms, 1000ms);
    if (s.Shown(kReviveButton)) break;
    if (s.Stopped()) return AttackEnd::Stopped;
    s.Pause();
  }
  // The account has died.
  s.Status(kGeneralText);
  s.Pause();
  if (s.Shown(kReviveButton)) return AttackEnd::Died;
  s.Pause();
  return AttackEnd::Revived;
}

void HitGeneralPlain(Slot& s) {
  // 1.
  if (s.Shown(kInvincibilitySkill)) {
    s.Pause();
    ReviveIfShown(s);
    s.Pause();
  }
  // 2.
  s.Press(Key::A);
  s.Pause();
  CastInvincibleSkills(s);
  while (true) {
    // 3.
    if (const Found general = s.Find(kGeneral)) {
      s.Pause();
      s.DoubleClick(general.x, general.y);
      s.Pause();
      if (AttackPlain(s) != AttackEnd::Revived) return;
    }
    // 4.
    if (s.Stopped()) return;
    s.Pause();
  }
}

}  // namespace

void CaptureTotem(Slot& s, CaptureWorker& worker) {
  s.Reseed();
  StartSupportThreads(s, worker);
  if (s.Checked("选择框4")) {
    CaptureRevivingInPlace(s);
  } else {
    CapturePlain(s);
  }
}

void HitGeneral(Slot& s) {
  s.Reseed();
  if (s.Checked("选择框4")) {
    HitGeneralRevivingInPlace(s);
  } else {
    HitGeneralPlain(s);
  }
}

}  // namespace orvo::tasks::combat
