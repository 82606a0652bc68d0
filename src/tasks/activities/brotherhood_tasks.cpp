#include "tasks/activities/brotherhood_tasks.h"

#include <string>

#include "runtime/pause.h"
#include "runtime/screen_actions.h"
#include "tasks/activities/activity_chests.h"
#include "tasks/activities/status_rows.h"
#include "tasks/combat/bound_silver.h"

namespace orvo::tasks::activities {

using namespace runtime;

namespace {

constexpr Look kSurpriseChest{
    {0, 0, 1280, 709}, R"(日常活动\\宝箱.bmp|日常活动\\宝箱1.bmp)", "505050"};
constexpr Look kLotteryButton{{199, 101, 1077, 659}, R"(日常活动\\抽奖.bmp)"};

// The two attacks are one procedure; the minister's also shows where it found him.
struct AttackTarget {
  Look look;
  bool shows_coordinates;
};
constexpr AttackTarget kMinister{
    {{50, 50, 1120, 750},
     R"(新区功能\\兄弟会任务\\大臣.bmp|新区功能\\兄弟会任务\\大臣1.bmp)",
     "505050"},
    true};
constexpr AttackTarget kFamilyCarriage{
    {{50, 50, 1120, 750},
     R"(新区功能\\兄弟会任务\\家族车.bmp|新区功能\\兄弟会任务\\家族车1.bmp|)"
     R"(新区功能\\兄弟会任务\\家族车2.bmp)",
     "505050"},
    false};

// 组合框9 lists every text of the table.
constexpr DispatchRow kBrotherhoodRows[] = {
    {"换绑银", ThenStatus<combat::ExchangeBoundSilver, "所有号兑换到最大上限">},
    {"日日惊喜宝箱30天", ThenStatus<OpenDailySurpriseChest, "抽奖完成">},
    {"无限原地复活", ThenStatus<ReviveUntilStopped, "打架结束了？">},
    {"领奇遇宝箱开启", ClaimAdventureChest},
    {"活跃120宝箱领取", ClaimActivityChest},
    {"兄弟会砍大臣", AttackMinister},
    {"兄弟会砍家族车", AttackFamilyCarriage},
};

void ShortPause(Slot& s) {
  s.WaitBetween(100ms, 200ms);
}

// Both attacks write the minister's words.
void Attack(Slot& s, const AttackTarget& target) {
  Found at;
  while (!(at = s.Find(target.look))) {  // 1, 2
    if (s.Stopped()) return;
    s.Pause();
  }
  s.Status("已经找找到大臣");  // 3
  s.Pause();
  s.Click(at.x, at.y);
  s.Pause();
  if (target.shows_coordinates) {  // 4
    s.Status("大臣x+" + std::to_string(at.x) + "大臣y" + std::to_string(at.y));
    s.Wait(2000ms);
  }
  s.Click(at.x, at.y);  // 5
  s.Status("已经攻击大臣");
  s.Press(Key::Digit1);  // 6
  s.Pause();
  s.Press(Key::A);
  s.Pause();
}

}  // namespace

void RunBrotherhoodTask(Slot& s) {
  Dispatch(s, "组合框9", kBrotherhoodRows);
}

std::span<const DispatchRow> BrotherhoodTaskRows() {
  return kBrotherhoodRows;
}

void OpenDailySurpriseChest(Slot& s) {
  s.Reseed();  // 1
  ClosePopups(s);  // 2
  ShortPause(s);
  ClosePopups(s);
  ShortPause(s);
  s.Press(Key::B);  // 3: the bag
  ShortPause(s);
  const Found chest = s.Find(kSurpriseChest);  // 4
  if (!chest) {
    ClosePopups(s);
    ClosePopups(s);
    return;
  }
  ShortPause(s);  // 5
  s.RightClick(chest.x, chest.y + 20);
  ShortPause(s);
  if (const Found lottery = s.Find(kLotteryButton)) {  // 6
    ShortPause(s);
    s.Click(lottery.x, lottery.y);
  } else {
    ShortPause(s);
    ShortPause(s);
  }
  s.Wait(5000ms);  // 7
  ClosePopups(s);
  ClosePopups(s);
}

void AttackMinister(Slot& s) {
  Attack(s, kMinister);
}

void AttackFamilyCarriage(Slot& s) {
  Attack(s, kFamilyCarriage);
}

void RunTestWorker(Slot& s) {
  s.Reseed();
  [[maybe_unused]] const std::string drawn = std::to_string(Random(1, 10));
}

}  // namespace orvo::tasks::activities
