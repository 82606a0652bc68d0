#include "tasks/combat/card_route.h"

#include <string>

#include "runtime/screen_actions.h"
#include "tasks/combat/field_tasks.h"
#include "tasks/combat/flag_routes.h"
#include "tasks/combat/next_point.h"

namespace orvo::tasks::combat {

using namespace runtime;

namespace {

constexpr Look kChariotInBar{{136, 675, 513, 744}, "战车1.bmp|战车2.bmp", "505050"};
constexpr Look kReviveHere{{238, 125, 1148, 656}, "复活.bmp"};
constexpr Look kScissors{{436, 121, 952, 654}, "剪刀.bmp|剪刀2.bmp|cq.bmp"};
constexpr Look kRedPacket{{1026, 378, 1079, 558}, "红包橙色.bmp"};
constexpr const char kCheckColours[] =
    "00ff46-000000|00ff00-000000|da70d6-000000|00ff46-000000|da70d6-000000";
// The point's check text: the card has been played already.
constexpr TextLook kCardChecked{{1082, 500, 1260, 656}, "jc|jc1|jc3|检测|检测1", kCheckColours};
constexpr TextLook kPacketsChecked{
    {1088, 437, 1260, 656}, "jc|国标绑银|jc3|检测|检测1", kCheckColours};
constexpr TextLook kSuburbName{{1084, -9, 1255, 193}, "南郊", "ffffff-000000"};
constexpr TextLook kBorderName{{1201, 1, 1235, 24}, "边境", "ffffff-000000"};

// The scissors of the rock-paper-scissors dialog.
constexpr Point kPlayScissors{661, 576};

std::string Jump(int card) {
  return "跳到" + std::to_string(card + 1) + "点";
}

// The acknowledgement of each pass: "1" into the own mirror, unless it reads "停止" or a
// "下一点" arrived since the last check (the next check sees it).
void MarkPassSeen(const Slot& s) {
  const std::string seen = s.Mirror();
  if (seen != kNextPoint) s.ReplaceMirror(seen, kSignalTaken);
}

// Takes a signal that has arrived: "1" into the own mirror.
void TakeSignal(const Slot& s) {
  s.ReplaceMirror(kNextPoint, kSignalTaken);
}

// Tells every workers' row still holding the signal that the route jumps to the next card.
void RelayJump(const Slot& s, int card) {
  const int n = s.WorkerRows();
  for (int i = 1; i <= n; ++i) {
    const Slot row = s.Other(i);
    if (row.Mirror() == kNextPoint) row.Status(Jump(card));
    s.Pause();
  }
}

// Clicks the revive button where it shows.
void ReviveHere(const Slot& s, const Found& button) {
  s.MoveTo(button.x, button.y);
  s.Pause();
  s.LeftClick();
}

// Step 2 of PlayCardPoint, cards 1 to 4. Returns false when the slot was stopped (the card then
// ends without its closing text).
bool PlayScissors(Slot& s, int card) {
  while (true) {
    if (s.Stopped()) return false;  // 2.1
    s.WaitBetween(800ms, 1800ms);
    if (s.Mirror() == kNextPoint) {  // 2.2
      s.WaitBetween(200ms, 400ms);
      TakeSignal(s);
      RelayJump(s, card);
      s.Pause();
      s.StatusAlways("手动停止识别打卡");
      s.Pause();
      return true;
    }
    s.Pause();  // 2.3
    if (const Found revive = s.Find(kReviveHere)) {
      s.StatusAlways("程序执行到复活处");
      s.Pause();
      ReviveHere(s, revive);
    }
    s.Pause();  // 2.4
    s.Pause();
    const bool checked = s.Shown(kCardChecked);
    s.StatusAlways("修为识别中");
    MarkPassSeen(s);
    if (s.Mirror() == kNextPoint) {  // 2.5
      TakeSignal(s);
      s.StatusAlways(Jump(card));
      return true;
    }
    if (checked) {  // 2.6
      ClosePopups(s);
      s.Pause();
      ReviveIfDead(s);
      if (!s.Stopped()) {
        s.Status(std::to_string(card) + "卡未进行猜拳");
        s.Wait(2000ms);
      }
      s.Wait(1000ms);
      return true;
    }
    s.Pause();  // 2.7
    s.StatusAlways("程序跳过修为处");
    s.Pause();
    const bool dialog = s.Shown(kScissors);
    s.StatusAlways("剪刀识别中");
    if (s.Mirror() == kNextPoint) {  // 2.8
      TakeSignal(s);
      s.StatusAlways(Jump(card));
      return true;
    }
    if (dialog) {  // 2.9
      s.StatusAlways("进入剪刀识别");
      if (s.Shown(kScissors)) {
        ReviveIfDead(s);
        s.Pause();
        s.Click(kPlayScissors);
      } else {
        ClosePopups(s);
        s.Pause();
        ReviveIfDead(s);
      }
      s.Pause();
      s.StatusAlways("已经点击剪刀");
      s.Wait(1000ms);
    }
    s.Wait(1500ms);  // 2.10
  }
}

// Step 3 of PlayCardPoint, card 5. Returns false when the slot was stopped.
bool CollectRedPackets(Slot& s) {
  while (true) {
    if (s.Stopped()) return false;  // 3.1
    ClosePopups(s);
    s.Pause();
    if (const Found revive = s.Find(kReviveHere)) ReviveHere(s, revive);  // 3.2
    s.Pause();
    const bool packet = s.Shown(kRedPacket);  // 3.3
    s.StatusAlways("红包识别中");
    if (s.Stopped()) return false;
    if (packet) {  // 3.4: the packet loop
      while (true) {
        const bool still = s.Shown(kRedPacket);  // searched first, stopped or not
        if (s.Stopped() || !still) {
          s.StatusAlways("跳过红包识别");
          return true;
        }
        s.Wait(50ms);
        s.Click(912, 452);
        s.Pause();
        s.Click(639, 490);
        s.Pause();
        s.Click(639, 490);
        s.Pause();
        s.StatusAlways("已领取红包");
        s.Pause();
        if (s.Stopped()) {
          s.StatusAlways("跳过红包识别");
          return true;
        }
        s.WaitBetween(1000ms, 1500ms);
      }
    }
    s.Pause();  // 3.5
    if (s.Shown(kPacketsChecked)) {
      s.Status("猜拳停止");
      return true;
    }
    s.WaitBetween(1000ms, 1500ms);
  }
}

// Opens the big map and clicks a destination on it.
void ClickOnBigMap(Slot& s, int x, int y) {
  OpenBigMap(s);
  s.Pause();
  s.Click(x, y);
  s.Pause();
}

// The ways to a card without the chariot: revive at the capital, then teleport.
void ReviveThenFly(Slot& s, SlotRoutine fly) {
  ClosePopups(s);
  s.Pause();
  SafeRevive(s);
  s.Wait(3000ms);
  ClosePopups(s);
  s.Pause();
  fly(s);
}

void Card1(Slot& s, bool chariot) {
  if (chariot) {
    ClickOnBigMap(s, 939, 558);
    s.StatusAlways("走往1卡中");
    s.Pause();
    ClosePopups(s);
    s.Wait(2000ms);
  } else {
    s.Pause();
    ReviveThenFly(s, FlyToFlag1);
  }
  PlayCardPoint(s, 939, 558, 1);
}

void Card2(Slot& s, bool chariot) {
  if (chariot) {
    ClickOnBigMap(s, 1154, 636);
    s.StatusAlways("走往二卡中");
    s.Pause();
    ClosePopups(s);
    s.Wait(20000ms);
  } else {
    s.Pause();
    ReviveThenFly(s, FlyToFlag2);
  }
  s.Wait(20000ms);
  PlayCardPoint(s, 1154, 636, 2);
  s.StatusAlways("任务2卡执行完成。");
  s.Pause();
  ClosePopups(s);
  s.Pause();
  ClosePopups(s);
  s.Pause();
}

// Cards 3 to 5 return false when the slot was stopped: the route ends there.
bool Card3(Slot& s, bool chariot) {
  if (chariot) {
    s.Pause();
    s.StatusAlways("准备执行王进南。");
    WalkCapitalToSuburb(s);
    s.Pause();
    ClosePopups(s);
    s.Wait(2000ms);
    s.Pause();
    ClickOnBigMap(s, 347, 249);
  } else {
    if (s.Stopped()) return false;
    ClosePopups(s);
    s.Pause();
    ReviveIfDead(s);
    s.Wait(3000ms);
    ClosePopups(s);
    s.Pause();
    FlyToFlag3(s);
  }
  s.Wait(20000ms);
  if (s.Stopped()) return false;
  PlayCardPoint(s, 347, 249, 3);
  s.StatusAlways("任务3卡执行完成。");
  s.Wait(3000ms);
  ClosePopups(s);
  s.Pause();
  return true;
}

bool Card4(Slot& s, bool chariot) {
  if (chariot) {
    s.Pause();
    s.StatusAlways("准备执行南进边。");
    s.Pause();
    WalkSuburbToBorder(s);
    s.Pause();
    ClosePopups(s);
    s.Pause();
    ClickOnBigMap(s, 429, 450);
  } else {
    if (s.Stopped()) return false;
    ClosePopups(s);
    s.Pause();
    SafeRevive(s);
    s.Pause();
    s.Wait(3000ms);
    ClosePopups(s);
    s.Pause();
    FlyToFlag4(s);
  }
  s.Wait(40000ms);
  if (s.Stopped()) return false;
  PlayCardPoint(s, 429, 450, 4);
  s.StatusAlways("任务4卡执行完成。");
  s.Wait(1000ms);
  s.Pause();
  ClosePopups(s);
  s.Pause();
  return true;
}

void Card5(Slot& s, bool chariot) {
  if (chariot) {
    s.Pause();
    ClickOnBigMap(s, 798, 324);
    ClosePopups(s);
    s.Wait(3000ms);
    ClickOnBigMap(s, 798, 324);
    ClosePopups(s);
    s.Wait(20000ms);
    ClosePopups(s);
  } else {
    if (s.Stopped()) return;
    ClosePopups(s);
    s.Pause();
    SafeRevive(s);
    s.Wait(3000ms);
    s.Pause();
    ClosePopups(s);
    s.Pause();
    FlyToFlag5(s);  // which plays card 5 once already
  }
  s.StatusAlways("蜻蜓飞总镖头");
  if (s.Stopped()) return;
  s.Pause();
  PlayCardPoint(s, 798, 324, 5);
}

}  // namespace

void RunCardRoute(Slot& s) {
  for (int i = 0; i < 3; ++i) {
    ClosePopups(s);
    s.Pause();
  }
  Card1(s, s.Shown(kChariotInBar));
  Card2(s, s.Shown(kChariotInBar));
  if (!Card3(s, s.Shown(kChariotInBar))) return;
  if (!Card4(s, s.Shown(kChariotInBar))) return;
  Card5(s, s.Shown(kChariotInBar));
}

void PlayCardPoint(Slot& s, int x, int y, int card) {
  WalkToCardPoint(s, x, y);  // 1
  s.Pause();
  if (!s.Stopped()) {
    s.WaitBetween(200ms, 500ms);
    s.Status(std::to_string(card) + "点等车");
  }
  const bool played = card <= 4 ? PlayScissors(s, card) : CollectRedPackets(s);  // 2, 3
  if (played) s.StatusAlways("自动打卡程序关闭");  // 4
}

void WalkToCardPoint(Slot& s, int x, int y) {
  s.Click(640, 397);
  s.Wait(200ms);
  s.Click(640, 397);
  s.Wait(200ms);
  ClosePopups(s);
  s.Pause();
  ClickOnBigMap(s, x, y);
  ClosePopups(s);
  s.Pause();
  s.Wait(5000ms);
}

void WalkCapitalToSuburb(Slot& s) {
  while (!s.Stopped()) {
    s.Pause();
    OpenBigMap(s);
    s.Pause();
    s.Click(1195, 677);
    s.Pause();
    OpenBigMap(s);
    s.Pause();
    s.Wait(5000ms);
    if (s.Shown(kSuburbName)) {
      s.Pause();
      return;
    }
    s.Pause();
  }
}

void WalkSuburbToBorder(Slot& s) {
  while (true) {
    if (s.Stopped()) return;
    s.Pause();
    OpenBigMap(s);
    s.Pause();
    s.Click(1222, 258);
    s.Pause();
    OpenBigMap(s);
    s.Pause();
    s.Wait(10000ms);
    if (s.Shown(kBorderName)) return;
    s.Pause();
    if (s.Stopped()) return;
  }
}

}  // namespace orvo::tasks::combat
