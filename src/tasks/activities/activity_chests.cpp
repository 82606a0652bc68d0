#include "tasks/activities/activity_chests.h"

#include "runtime/screen_actions.h"

namespace orvo::tasks::activities {

using namespace runtime;

namespace {

// The trailing "|" of the step A lists belongs to them: an empty last entry that never matches.
constexpr Look kAdventureIcon{
    {512, 609, 721, 686}, R"(日常活动\\奇遇.bmp|日常活动\\奇遇1.bmp|)", "505050"};
constexpr Look kAdventureClaim{{908, 177, 1049, 240}, R"(日常活动\\奇遇活动领取.bmp)", "505050"};
constexpr Look kAdventureChestOpen{
    {328, 547, 479, 607}, R"(日常活动\\奇遇宝箱打开.bmp)", "505050"};

constexpr Look kDailyTaskPage{
    {177, 598, 336, 697},
    R"(日常活动\\每日任务\\每日任务.bmp|日常活动\\每日任务\\每日任务选中装填.bmp|)", "505050"};
constexpr Look kActivityChest{
    {884, 524, 1264, 588},
    R"(日常活动\\每日任务\\宝箱.bmp|日常活动\\每日任务\\宝箱1.bmp|)"
    R"(日常活动\\每日任务\\每日任务宝箱.bmp|日常活动\\每日任务\\每日任务宝箱1.bmp)",
    "505050"};
constexpr Look kActivityClaim{
    {466, 344, 582, 398},
    R"(日常活动\\每日任务\\领取.bmp|日常活动\\每日任务\\日常活动领取.bmp)", "505050"};

void ShortPause(Slot& s) {
  s.WaitBetween(100ms, 200ms);
}

// The closing sequences both chests share.
void EndBlock(Slot& s) {
  ShortPause(s);
  ClosePopups(s);
  ShortPause(s);
}

void Tail1(Slot& s) {
  ClosePopups(s);
  ShortPause(s);
  ClosePopups(s);
  ShortPause(s);
  ShortPause(s);
  ClosePopups(s);
  EndBlock(s);
}

void Tail2(Slot& s) {
  ClickConfirmButtons(s);
  ShortPause(s);
  ClosePopups(s);
  ShortPause(s);
  ClosePopups(s);
  ShortPause(s);
  EndBlock(s);
}

}  // namespace

void ClaimAdventureChest(Slot& s) {
  OpenDailyActivities(s);  // 1
  s.Wait(1000ms);
  if (s.Stopped()) return EndBlock(s);  // 2

  const Found icon = s.Find(kAdventureIcon);  // A
  if (!icon) return Tail2(s);
  if (s.Stopped()) return EndBlock(s);
  s.Wait(1000ms);
  s.Click(icon.x, icon.y);
  ShortPause(s);

  const Found claim = s.Find(kAdventureClaim);  // B
  if (!claim) return Tail2(s);
  if (s.Stopped()) return EndBlock(s);
  s.Wait(1000ms);
  for (int i = 0; i < 3; ++i) {
    s.Click(claim.x, claim.y);
    s.Wait(1000ms);
  }
  ShortPause(s);

  const Found open = s.Find(kAdventureChestOpen);  // C
  if (!open) return Tail1(s);
  if (s.Stopped()) return EndBlock(s);
  s.Wait(1000ms);
  s.Click(open.x, open.y);
  ShortPause(s);
  ClickConfirmButtons(s);
  Tail2(s);
}

void ClaimActivityChest(Slot& s) {
  OpenDailyActivities(s);  // 1
  s.Wait(1000ms);
  if (s.Stopped()) return EndBlock(s);  // 2

  const Found page = s.Find(kDailyTaskPage);  // A
  if (!page) return Tail2(s);
  s.Wait(1000ms);
  s.Click(page.x, page.y);
  s.Wait(1000ms);
  ShortPause(s);

  if (const Found chest = s.Find(kActivityChest)) {  // B
    if (s.Stopped()) return EndBlock(s);
    s.Wait(1000ms);
    s.Click(chest.x + 25, chest.y + 25);
    s.Wait(1000ms);
    ShortPause(s);
  } else {
    ShortPause(s);  // the claim button may show without the chest
  }

  const Found claim = s.Find(kActivityClaim);  // C
  if (!claim) return Tail1(s);
  if (s.Stopped()) return EndBlock(s);
  s.Wait(1000ms);
  s.Click(claim.x, claim.y);
  s.Wait(1000ms);
  s.Status("宝箱已领取哦");
  ShortPause(s);
  ShortPause(s);
  ClickConfirmButtons(s);
  if (s.Stopped()) return EndBlock(s);
  Tail2(s);
}

}  // namespace orvo::tasks::activities
