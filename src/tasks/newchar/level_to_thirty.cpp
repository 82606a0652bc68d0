#include "tasks/newchar/level_to_thirty.h"

#include <chrono>
#include <string>
#include <string_view>

#include "runtime/screen_actions.h"
#include "tasks/newchar/phoenix_city.h"
#include "tasks/newchar/task_button_thread.h"
#include "tasks/newchar/village_dialogues.h"
#include "tasks/newchar/village_trials.h"

namespace orvo::tasks::newchar {

namespace {

using namespace runtime;

constexpr const char kLooseColours[] = "505050";
constexpr Region kOpeningDialogues{396, 289, 928, 610};
constexpr Region kClassChoice{199, 200, 786, 596};
constexpr Region kQuestButtons{316, 478, 582, 585};
constexpr Region kBag{204, 60, 1195, 679};
constexpr Region kBuffIcons{0, 0, 185, 101};

constexpr Look In(Region region, std::string_view pictures) {
  return {region, pictures, kLooseColours};
}

// Chapter 1
constexpr Look kSetOut = In(kOpeningDialogues, R"(新区功能\\起号任务\\起号踏上征途.bmp)");
constexpr Look kUnseal = In(kOpeningDialogues, R"(新区功能\\起号任务\\起号能力解封.bmp)");
// Chapter 2
constexpr Look kStaffClass = In(kClassChoice, R"(新区功能\\起号任务\\起号棍字.bmp)");
constexpr Look kStaffConfirm = In(kQuestButtons, R"(新区功能\\起号任务\\起号职业棍确定.bmp)");
// Chapter 3
constexpr Look kOnMyWay = In({865, 552, 1064, 620}, R"(新区功能\\起号任务\\起号我这就去.bmp)");
constexpr Look kCompleteQuest = In(
    kQuestButtons, R"(新区功能\\起号任务\\起号完成任务1.bmp|新区功能\\起号任务\\起号完成任务.bmp)");
// Chapter 4
constexpr Look kExperiencePill = In(kBag, R"(新区功能\\起号任务\\经验丹.bmp)");
constexpr Look kPillBuff =
    In(kBuffIcons, R"(新区功能\\起号任务\\经验丹1.bmp|新区功能\\起号任务\\经验丹2.bmp)");
// Chapter 6
constexpr Look kIngots = In(kBag, R"(新区功能\\起号任务\\元宝.bmp)");
constexpr Look kDragonMagic = In(kBag, R"(新区功能\\起号任务\\龙之魔力.bmp)");
// Chapter 7
constexpr Look kMaleFashion = In(kBag, R"(新区功能\\起号任务\\起号炫彩衣服男.bmp)");
constexpr Look kFemaleFashion = In(kBag, R"(新区功能\\起号任务\\起号炫彩衣服女.bmp)");
// Chapter 8
constexpr Look kAccessory =
    In(kBag, R"(新区功能\\起号任务\\子画.bmp|新区功能\\起号任务\\子画1.bmp)");
// Chapter 9
constexpr Look kShop = In(kBag, R"(新区功能\\起号任务\\起号商店商.bmp)");
constexpr Look kShopDragonfly =
    In(kBag, R"(新区功能\\起号任务\\蜻蜓\\商会蜻蜓.bmp|新区功能\\起号任务\\蜻蜓\\商会蜻蜓1.bmp)");
// Chapter 10 (the list ends with an empty entry)
constexpr Look kBagDragonfly =
    In(kBag, R"(新区功能\\起号任务\\蜻蜓\\蜻蜓.bmp|新区功能\\起号任务\\蜻蜓\\蜻蜓1.bmp|)"
             R"(新区功能\\起号任务\\蜻蜓\\蜻蜓3.bmp|新区功能\\起号任务\\蜻蜓\\蜻蜓4.bmp|)");

// The task tracker's current quest, and the item bar's slot for the dragonfly.
constexpr Point kTaskTracker{1034, 269};
constexpr Point kItemBarSlot{170, 722};

constexpr const char kUnsealed[] = "已经点击能力解封";
constexpr const char kStaffChosen[] = "已经选择棍子职业";

// ---- The step tokens of the script ----

void P1(Slot& s) {
  s.WaitBetween(100ms, 200ms);
}
void P2(Slot& s) {
  s.WaitBetween(200ms, 800ms);
}
void P4(Slot& s) {
  s.WaitBetween(200ms, 400ms);
}
void P5(Slot& s) {
  s.WaitBetween(500ms, 800ms);
}
void P6(Slot& s) {
  s.WaitBetween(300ms, 800ms);
}
void P7(Slot& s) {
  s.WaitBetween(300ms, 700ms);
}

// B between p2s: opens (or closes) the bag.
void Bag(Slot& s) {
  P2(s);
  s.Press(Key::B);
  P2(s);
}

// TB1: one click on the task tracker.
void TB1(Slot& s) {
  s.MoveTo(kTaskTracker);
  P2(s);
  s.Click(kTaskTracker);
  P2(s);
}

// TB2: a double click on the task tracker.
void TB2(Slot& s) {
  TB1(s);
  s.Click(kTaskTracker);
  P2(s);
}

// p2 MoveTo p2 ClickAt p2 ClickAt MoveTo: the tracker twice, the mouse left on it.
void TrackerTwiceLeavingTheMouse(Slot& s) {
  P2(s);
  s.MoveTo(kTaskTracker);
  P2(s);
  s.Click(kTaskTracker);
  P2(s);
  s.Click(kTaskTracker);
  s.MoveTo(kTaskTracker);
}

// S(label + x) w500 S(label + y) w500: where it found the picture.
void SayWhere(Slot& s, const Found& at, std::string_view x_label, std::string_view y_label) {
  s.Status(std::string(x_label) + std::to_string(at.x));
  s.Wait(500ms);
  s.Status(std::string(y_label) + std::to_string(at.y));
  s.Wait(500ms);
}

// p1 M p5 p5 R w1000 CC p1 S t p1: uses a bag item.
void UseItem(Slot& s, const Found& at, const std::string& status) {
  P1(s);
  s.MoveTo(at.x, at.y);
  P5(s);
  P5(s);
  s.RightClick(at.x, at.y);
  s.Wait(1s);
  ClickConfirmButtons(s);
  P1(s);
  s.Status(status);
  P1(s);
}

// p1 M p5 p5 R S t wN CC p1: puts on something worn.
void PutOn(Slot& s, const Found& at, const std::string& status, std::chrono::milliseconds wait) {
  P1(s);
  s.MoveTo(at.x, at.y);
  P5(s);
  P5(s);
  s.RightClick(at.x, at.y);
  s.Status(status);
  s.Wait(wait);
  ClickConfirmButtons(s);
  P1(s);
}

// p1 CP p1: the end of a failed bag pass.
void CloseAndPause(Slot& s) {
  P1(s);
  ClosePopups(s);
  P1(s);
}

// The operator's stop, or the next command: chapters 1 and 2 leave on either.
bool StopOrNext(Slot& s) {
  return s.Stopped() || s.Mirror() == "下一点";
}

// ---- The chapters ----

// Chapter 1, the opening dialogues: until the abilities are unsealed.
void OpeningDialogues(Slot& s) {
  while (!StopOrNext(s)) {                   // 1a
    if (const Found at = s.Find(kSetOut)) {  // 1b
      P1(s);
      P5(s);
      s.MoveTo(at.x, at.y);
      P5(s);
      P5(s);
      s.Click(at.x, at.y);
      P5(s);
      s.Click(at.x, at.y);
      s.Status("已经点击踏上征途");
      P5(s);
      s.Wait(1100ms);
      if (const Found unseal = s.Find(kUnseal)) {  // 1c
        P5(s);
        s.MoveTo(unseal.x, unseal.y);
        P4(s);
        s.Click(unseal.x, unseal.y);
        P4(s);
        s.Click(unseal.x, unseal.y);
        ClosePopups(s);
        s.Wait(500ms);
        ClickConfirmButtons(s);
        s.Status(kUnsealed);
      }
    }
    if (const Found unseal = s.Find(kUnseal)) {  // 1d
      P5(s);
      P5(s);
      s.MoveTo(unseal.x, unseal.y);
      P5(s);
      P5(s);
      s.Click(unseal.x, unseal.y);
      s.Wait(1500ms);
      ClosePopups(s);
      s.Wait(1500ms);
      ClickConfirmButtons(s);
      s.Status(kUnsealed);
    }
    if (s.Cell() == kUnsealed) {  // 1e
      s.Status("进入执行完判断逻辑，退出程序");
      s.Wait(5s);
      ClosePopups(s);
      s.Wait(1500ms);
      return;
    }
    P2(s);  // 1f
    s.Status("能力|踏上循环已经退出");
    ClosePopups(s);
    s.Wait(1s);
    TB1(s);
  }
}

// Chapter 2, the staff class.
void StaffClass(Slot& s) {
  while (!StopOrNext(s)) {  // 2a
    P1(s);                  // 2b
    s.Wait(1s);
    TB1(s);
    if (const Found staff = s.Find(kStaffClass)) {  // 2c
      P1(s);
      s.MoveTo(staff.x, staff.y);
      P1(s);
      s.Click(staff.x, staff.y);
      s.Wait(500ms);
      if (const Found ok = s.Find(kStaffConfirm)) {  // 2d
        P1(s);
        s.MoveTo(ok.x + 20, ok.y + 10);
        P6(s);
        SayWhere(s, ok, "确定x", "确定y");
        s.Click(ok.x + 20, ok.y + 10);
        P6(s);
        s.Click(ok.x + 20, ok.y + 10);
        P6(s);
        s.Status(kStaffChosen);
        break;
      }
      if (s.Stopped()) break;
    } else {
      s.Status("暂时没找到棍子职业呢");
    }
    if (s.Cell() == kStaffChosen) break;  // 2e
  }
  s.Status("棍子选择循环退出");
  s.Wait(1s);
  TrackerTwiceLeavingTheMouse(s);
}

// Chapter 3, the collector quest: at most five passes.
void CollectorQuest(Slot& s) {
  for (int passes = 0; passes < 5 && !s.Stopped(); ++passes) {  // 3a
    P1(s);
    if (const Found go = s.Find(kOnMyWay)) {  // 3b
      if (s.Stopped()) break;
      P1(s);
      s.MoveTo(go.x, go.y);
      P1(s);
      P1(s);
      s.Click(go.x, go.y);
      s.Wait(5s);
      s.Wait(1s);
      TrackerTwiceLeavingTheMouse(s);
      const Found done = s.Find(kCompleteQuest);  // 3c
      if (s.Stopped()) break;
      if (done) {
        P1(s);
        s.MoveTo(done.x, done.y);
        P1(s);
        P1(s);
        s.Click(done.x, done.y);
        s.Wait(3s);
        ClickConfirmButtons(s);
        P1(s);
        s.Status("已经完成秘籍收藏家任务");
        P1(s);
        break;
      }
    } else {
      s.Status("没找到我这就去图片哦");
    }
    s.Wait(3s);  // 3d
    ClickConfirmButtons(s);
    P1(s);
  }
  TB2(s);
}

// Chapter 4, the experience pill: at most three passes.
void ExperiencePill(Slot& s) {
  for (int passes = 0; passes < 3 && !s.Stopped(); ++passes) {  // 4a
    Bag(s);
    if (const Found pill = s.Find(kExperiencePill)) {  // 4b
      P1(s);
      s.MoveTo(pill.x, pill.y);
      P1(s);
      SayWhere(s, pill, "经验丹x", "经验丹y");
      s.RightClick(pill.x, pill.y);
      s.Wait(3s);
      ClickConfirmButtons(s);
      P1(s);
      P1(s);
      if (s.Shown(kPillBuff)) {  // 4c
        s.Status("已经检查状态，存在经验丹");
        CloseAndPause(s);
        break;
      }
    }
    CloseAndPause(s);  // 4d
  }
  TB2(s);
  s.Wait(10s);
  TB2(s);
  CloseAndPause(s);
}

// Chapter 6, the bag items: always two passes.
void BagItems(Slot& s) {
  for (int passes = 0; passes < 2; ++passes) {  // 6a
    Bag(s);
    if (const Found ingots = s.Find(kIngots)) UseItem(s, ingots, "已经吃完元宝");         // 6b
    if (const Found magic = s.Find(kDragonMagic)) UseItem(s, magic, "已经装备龙之魔力");  // 6c
    CloseAndPause(s);                                                                     // 6d
  }
  TB2(s);
  ClosePopups(s);
  s.Wait(2s);
  s.Status("准备进行穿时装程序");
  P2(s);
  ClosePopups(s);
  P2(s);
  ClosePopups(s);
  P2(s);
}

// Chapter 7, the starter fashion: at most three passes. False: the slot was stopped, and the
// script ends.
bool Fashion(Slot& s) {
  for (int passes = 0; passes < 3; ++passes) {  // 7a
    if (s.Stopped()) return false;
    Bag(s);
    if (const Found male = s.Find(kMaleFashion)) {  // 7b
      PutOn(s, male, "已经打开男时装", 1800ms);
      if (const Found again = s.Find(kMaleFashion)) {  // 7c
        PutOn(s, again, "已经穿上男时装", 800ms);
        return true;
      }
    } else if (const Found female = s.Find(kFemaleFashion)) {  // 7d
      if (s.Stopped()) return false;
      UseItem(s, female, "已经打开女装");
      if (const Found again = s.Find(kFemaleFashion)) {  // 7e
        if (s.Stopped()) return false;
        UseItem(s, again, "已经穿上女时装");
        return true;
      }
    }
    CloseAndPause(s);  // 7f
  }
  return true;
}

// Chapter 8, the accessory: one search.
void Accessory(Slot& s) {
  P2(s);
  ClosePopups(s);
  P2(s);
  s.Wait(3s);
  Bag(s);
  if (const Found at = s.Find(kAccessory)) PutOn(s, at, "已经穿好子画", 1800ms);
  P2(s);
  ClosePopups(s);
  P2(s);
  s.Wait(3s);
}

// Chapter 9, the dragonfly purchase: one pass, buying 222.
void BuyDragonflies(Slot& s) {
  Bag(s);  // 9b
  if (const Found shop = s.Find(kShop)) {
    s.Status("进入商店");
    P1(s);
    s.MoveTo(shop.x, shop.y);
    P5(s);
    P5(s);
    s.Click(shop.x, shop.y);
    s.Wait(1s);
    if (const Found item = s.Find(kShopDragonfly)) {  // 9c
      P1(s);
      s.MoveTo(item.x, item.y);
      P5(s);
      P5(s);
      s.Click(item.x, item.y);
      s.Wait(1s);
      s.Press(Key::Digit2);
      P7(s);
      s.Press(Key::Digit2);
      P7(s);
      s.Press(Key::Digit2);
      P1(s);
      s.Press(Key::Return);
      P1(s);
      ClosePopups(s);
      P1(s);
      ClosePopups(s);
      P2(s);
      s.Status("已换222个蜻蜓");
      P1(s);
    }
  }
  CloseAndPause(s);  // 9d
  TB2(s);
  s.Wait(3s);
  P2(s);
}

// Chapter 10, one dragonfly from the bag onto the item bar: until one shows. False: the slot
// was stopped, and the script ends.
bool DragonflyToItemBar(Slot& s) {
  while (!s.Stopped()) {
    P1(s);
    s.Press(Key::B);
    P2(s);
    if (const Found at = s.Find(kBagDragonfly)) {
      P1(s);
      s.Status("b蜻蜓X=" + std::to_string(at.x) + "b蜻蜓Y=" + std::to_string(at.y));
      s.Wait(2s);
      s.MoveTo(at.x, at.y);
      P1(s);
      s.LeftClick();
      s.Wait(1s);
      s.MoveTo(kItemBarSlot);
      P1(s);
      s.MoveTo(kItemBarSlot);
      P1(s);
      s.LeftClick();
      P1(s);
      P1(s);
      return true;
    }
  }
  return false;
}

}  // namespace

void LevelToThirty(Slot& s) {
  s.Reseed();
  P1(s);
  P1(s);
  StartTaskButtonThread(s);
  P1(s);

  OpeningDialogues(s);
  StaffClass(s);
  CollectorQuest(s);
  ExperiencePill(s);
  if (VillageDialogues(s) == VillageDialoguesEnd::EndScript) return;
  BagItems(s);
  if (!Fashion(s)) return;
  Accessory(s);
  BuyDragonflies(s);
  if (!DragonflyToItemBar(s)) return;

  TB2(s);
  s.Wait(2s);
  P2(s);
  VillageTrials(s);
  s.Wait(2s);
  s.Status("即将启动凤凰城任务合集");
  PhoenixCityTasks(s);
}

}  // namespace orvo::tasks::newchar
