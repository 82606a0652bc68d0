#include "tasks/activities/exchange_tasks.h"

#include <string>

#include "runtime/screen_actions.h"
#include "tasks/activities/activity_chests.h"
#include "tasks/activities/brotherhood_tasks.h"
#include "tasks/activities/divine_gourd.h"
#include "tasks/activities/status_rows.h"
#include "tasks/combat/key_tasks.h"

namespace orvo::tasks::activities {

using namespace runtime;

namespace {

constexpr Look kSealExchangeTab{
    {183, 125, 322, 178},
    R"(新区功能\\封印兑换\\新区封印兑换.bmp|新区功能\\封印兑换\\新区封印兑换1.bmp)", "505050"};
constexpr Look kTier4Title{{495, 189, 580, 215}, R"(新区功能\\封印兑换\\四阶\\标题4.bmp)", "505050"};

void ShortPause(Slot& s) {
  s.WaitBetween(100ms, 200ms);
}
void SlowPause(Slot& s) {
  s.WaitBetween(200ms, 800ms);
}

// The steps both exchange pages end with: search until found (the head of each pass tests the
// stop), then show where and click. False when the slot was stopped first.
bool ClickWhenShown(Slot& s, const Look& look) {
  Found at;
  while (true) {
    if (s.Stopped()) return false;
    ShortPause(s);
    if ((at = s.Find(look))) break;
  }
  ShortPause(s);
  s.MoveTo(at.x, at.y);
  s.Status("打出封印x" + std::to_string(at.x));
  s.Wait(500ms);
  s.Status("打出封印y" + std::to_string(at.y));
  s.Wait(500ms);
  s.Click(at.x, at.y);
  return true;
}

// The worker only starts the key thread and ends (one per slot while it runs).
void StartHoldA(Slot& s) {
  s.StartSupport(combat::kHoldASupport, combat::HoldAUntilStopped);
}

void ClosePopupsSlowly(Slot& s) {
  SlowPause(s);
  ClosePopups(s);
  SlowPause(s);
}

// 组合框11 lists only the first text; the others are typed by hand.
constexpr DispatchRow kExchangeRows[] = {
    {"兑换风火蒲团*100券", ThenStatus<OpenTier4Exchange, "所有号兑换到最大上限">},
    {"日日惊喜宝箱30天", ThenStatus<OpenDailySurpriseChest, "抽奖完成">},
    {"无限原地复活", ThenStatus<ReviveUntilStopped, "打架结束了？">},
    {"领奇遇宝箱开启", ClaimAdventureChest},
    {"活跃120宝箱领取", ClaimActivityChest},
};

// 组合框15 lists the first and the last text; the key choices are typed by hand.
constexpr DispatchRow kTier1Rows[] = {
    {"激活神兵葫芦_需要兄弟团币和功勋值", ActivateDivineGourd},
    {"2键", ThenStatus<PressOnce<Key::Digit2>, "已经按2了">},
    {"F2键", ThenStatus<PressOnce<Key::F2>, "已经按F2了">},
    {"F1键", ThenStatus<PressOnce<Key::F1>, "已经按F1了">},
    {"无限按A", StartHoldA},
    {"识别功能开启", ClosePopupsSlowly},
};

}  // namespace

void RunExchangeTask(Slot& s) {
  Dispatch(s, "组合框11", kExchangeRows);
}

std::span<const DispatchRow> ExchangeTaskRows() {
  return kExchangeRows;
}

void RunTier1Task(Slot& s) {
  Dispatch(s, "组合框15", kTier1Rows);
}

std::span<const DispatchRow> Tier1TaskRows() {
  return kTier1Rows;
}

void OpenSealExchange(Slot& s) {
  OpenDailyActivities(s);  // 1
  s.Pause();
  s.Reseed();                       // 2
  ClickWhenShown(s, kSealExchangeTab);  // 3, 4
}

void OpenTier4Exchange(Slot& s) {
  s.Reseed();  // 1
  ShortPause(s);
  OpenSealExchange(s);  // 2
  ShortPause(s);
  ClickWhenShown(s, kTier4Title);  // 3, 4
}

}  // namespace orvo::tasks::activities
