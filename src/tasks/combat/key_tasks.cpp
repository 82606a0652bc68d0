#include "tasks/combat/key_tasks.h"

#include "runtime/dispatch.h"
#include "runtime/held_key.h"
#include "tasks/combat/then_status.h"

namespace orvo::tasks::combat {

using namespace runtime;

namespace {

// One press, then the row's status text, written whether or not the slot is stopped.
template <Key key, StatusText done>
void PressOnceThenStatus(Slot& s) {
  PressKeyOnce(s, key);
  s.StatusAlways(done.chars);
}

// The worker only starts the key thread and ends.
void StartHoldA(Slot& s) {
  s.StartSupport(kHoldASupport, HoldAUntilStopped);
}

constexpr DispatchRow kKeyRows[] = {
    {"1键", PressOnceThenStatus<Key::Digit1, "已经按1了">},
    {"2键", PressOnceThenStatus<Key::Digit2, "已经按2了">},
    {"F2键", PressOnceThenStatus<Key::F2, "已经按F2了">},
    {"F1键", PressOnceThenStatus<Key::F1, "已经按F1了">},
    {"无限按A", StartHoldA},
    {"无限按TAB", PressTabUntilStopped},
    {"F3键", nullptr},  // in the list, and does nothing
};

}  // namespace

void RunKeyTask(Slot& s) {
  Dispatch(s, "组合框10", kKeyRows);
}

void PressKeyOnce(Slot& s, Key key) {
  s.WaitBetween(200ms, 800ms);
  s.Press(key);
  s.WaitBetween(200ms, 800ms);
}

void PressTabUntilStopped(Slot& s) {
  while (!s.Stopped()) {
    s.WaitBetween(200ms, 800ms);
    s.Press(Key::Tab);
    s.WaitBetween(200ms, 800ms);
  }
}

void HoldAUntilStopped(Slot& s) {
  while (true) {
    s.WaitBetween(100ms, 500ms);
    {
      const HeldKey a(s, Key::A);
      s.WaitBetween(100ms, 500ms);
    }
    // The test follows the key-up: a stop that lands after it lets one more A run.
    if (s.Stopped()) break;
    s.Down(Key::Digit2);  // held on purpose: the game repeats it while it is down
    s.WaitBetween(100ms, 500ms);
  }
  s.StatusAlways("退出无线按A");
  s.Wait(1000ms);
}

}  // namespace orvo::tasks::combat
