#include "tasks/combat/capture_task.h"

#include "runtime/dispatch.h"
#include "tasks/combat/capture_fight.h"
#include "tasks/combat/capture_travel.h"

namespace orvo::tasks::combat {

using namespace runtime;

namespace {

// Index 0 and 1: the palace carpet, in front of the secret room; index 2: the secret room.
constexpr Look kPalaceOrSecretRoom{
    {7, 1, 1280, 798}, "皇宫地毯.bmp|皇宫地毯2.bmp|王城密室.bmp", "505050"};
constexpr int kCarpet = 0, kCarpet2 = 1, kSecretRoom = 2;

enum class Destination { Totem, General };

// Brings the account into the secret room, from wherever it stands, and to its destination.
void Approach(Slot& s, Destination to) {
  const SlotRoutine go_to = to == Destination::Totem ? GoToTotem : GoToGeneral;
  const Found place = s.Find(kPalaceOrSecretRoom);
  if (!place) {
    if (to == Destination::General) s.Pause();
    FlyToSecretRoom(s);
    s.Pause();
    EnterSecretRoom(s);
    s.Pause();
    go_to(s);
    return;
  }
  if (to == Destination::Totem) {
    s.Pause();
    s.Pause();
    s.Click(place.x, place.y);
  } else if (place.index == kCarpet || place.index == kCarpet2) {
    s.Pause();
    s.Click(place.x, place.y);
  }
  s.Pause();
  if (place.index == kSecretRoom) go_to(s);
  s.Pause();
  if (place.index == kCarpet) {
    EnterSecretRoom(s);
    go_to(s);
  }
  s.Pause();
  if (place.index == kCarpet2) {
    EnterSecretRoom(s);
    go_to(s);
  }
  if (to == Destination::General) s.Pause();
}

void ToTotem(Slot& s) {
  Approach(s, Destination::Totem);
}

// The general loop: keeps attacking until the slot is stopped.
void ToGeneral(Slot& s) {
  Approach(s, Destination::General);
  while (true) {
    s.Pause();
    if (s.Stopped()) return;
    HitGeneral(s);
  }
}

// The capture loop: a capture pass after another until the slot is stopped.
void Capture(Slot& s) {
  CaptureWorker worker;
  while (!s.Stopped()) {
    CaptureTotem(s, worker);
    s.Pause();
  }
}

void PauseOnly(Slot& s) {
  s.Pause();
}

constexpr DispatchRow kRoutes[] = {
    {"到图腾", ToTotem},
    {"到大将", ToGeneral},
    {"占领", Capture},
    {"出密室", LeaveSecretRoom},
};

}  // namespace

void RunCaptureTask(Slot& s) {
  s.Reseed();
  Dispatch(s, "组合框3", kRoutes, PauseOnly);
}

}  // namespace orvo::tasks::combat
