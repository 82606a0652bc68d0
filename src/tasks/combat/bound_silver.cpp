#include "tasks/combat/bound_silver.h"

#include "runtime/screen_actions.h"
#include "tasks/combat/dragonfly_list.h"

namespace orvo::tasks::combat {

using namespace runtime;

namespace {

constexpr Look kWelfareSister{
    {649, 220, 946, 500},
    R"(huanbangyintu\\福利姐姐.bmp|huanbangyintu\\福利姐姐1.bmp|huanbangyintu\\福利姐姐2.bmp|)"
    R"(huanbangyintu\\福利姐姐3.bmp|huanbangyintu\\福利姐姐4.bmp|)"};
constexpr Look kWagesForSilver{{36, 36, 397, 328}, R"(huanbangyintu\\工资兑换银子.bmp)"};
constexpr Look kAmountConfirm{
    {3, 2, 1272, 795}, "确定.bmp|确定1.bmp|确定2.bmp|确定3.bmp|确定4.bmp|确定5.bmp", kExactColours,
    0.8};
// The welfare NPC's spot in the royal city.
constexpr const char kNpcCoordinates[] = "882,474";

// Step 2: choose the royal city and type the NPC's coordinates. Leaves for the confirmation as
// soon as the slot is stopped, so a stopped slot still confirms the teleport.
void ChooseNpcDestination(Slot& s) {
  while (!s.Stopped()) {                                 // 2.1
    while (!s.Stopped() && !s.Shown(kRoyalCityChosen)) {  // 2.2
      if (const Found entry = s.Find(kRoyalCityEntry)) {
        s.Click(entry.x, entry.y + 24);
        s.Pause();
      }
      s.Pause();
    }
    if (s.Shown(kCoordinatesTyped)) return;  // 2.3
    if (const Found entry = s.Find(kRoyalCityEntry)) {
      s.Click(entry.x, entry.y + kCoordinateBoxBelowEntry);
      s.Pause();
      s.Type(kNpcCoordinates);
    }
    s.Pause();
  }
}

// Step 4: find the NPC and her exchange button, and ask for 500. False when the slot was stopped.
bool AskForFiveHundred(Slot& s) {
  while (true) {
    const Found sister = s.Find(kWelfareSister);  // 4.1
    s.Status("寻找福利姐姐中");
    if (sister) {
      s.Pause();
      s.Status("找到福利姐姐");
      s.MoveTo(sister.x, sister.y);
      s.Wait(1000ms);
      s.LeftClick();
    }
    if (s.Stopped()) return false;  // 4.2
    s.Wait(1000ms);
    const Found exchange = s.Find(kWagesForSilver);  // 4.3
    if (!exchange) {
      if (s.Stopped()) return false;
      s.Pause();
      continue;
    }
    s.Pause();  // 4.4
    s.MoveTo(exchange.x, exchange.y);
    s.Wait(1000ms);
    s.LeftClick();
    s.Status("换绑银中500");
    s.Pause();
    for (const Key digit : {Key::Digit5, Key::Digit0, Key::Digit0}) {
      s.Press(digit);
      s.WaitBetween(300ms, 700ms);
    }
    return true;
  }
}

}  // namespace

void ExchangeBoundSilver(Slot& s) {
  OpenDragonfly(s);  // 1
  ChooseNpcDestination(s);
  s.Wait(200ms);  // 3
  ConfirmDragonfly(s);
  s.Wait(500ms);
  ClosePopups(s);
  s.Wait(500ms);
  if (!AskForFiveHundred(s)) return;
  if (const Found confirm = s.Find(kAmountConfirm)) {  // 5
    s.Pause();
    s.MoveTo(confirm.x, confirm.y);
    s.Pause();
    s.LeftClick();
  }
  for (int i = 0; i < 3; ++i) {
    s.Press(Key::Escape);
    s.WaitBetween(300ms, 700ms);
  }
  ClosePopups(s);
  s.Pause();
  if (s.Stopped()) {  // 6
    ClosePopups(s);
    s.WaitBetween(300ms, 700ms);
  }
  ClosePopups(s);
  s.WaitBetween(300ms, 700ms);
  ClosePopups(s);
}

}  // namespace orvo::tasks::combat
