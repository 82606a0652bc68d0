#include "tasks/activities/ranked_match.h"

#include <chrono>
#include <string>

#include "base/local_time.h"
#include "runtime/screen_actions.h"
#include "tasks/activities/status_rows.h"

namespace orvo::tasks::activities {

using namespace runtime;

namespace {

// EnterBeginnerMatch, steps 1 to 4.
constexpr Look kActivityButton{
    {555, 2, 666, 44}, R"(Vortemar的图\\玩法活动.bmp|Vortemar的图\\玩法活动1.bmp)", "505050"};
constexpr Look kArenaTab{
    {185, 615, 309, 688},
    R"(Vortemar的图\\竞技的竞.bmp|Vortemar的图\\竞技的竞被选中状态.bmp)", "505050"};
constexpr Look kRankedEntry{
    {197, 171, 532, 335},
    R"(Vortemar的图\\段位位.bmp|Vortemar的图\\段位新.bmp|Vortemar的图\\段位新1.bmp|)"
    R"(Vortemar的图\\段位头.bmp)",
    "505050", kDefaultSimilarity, 3};
constexpr Look kBeginnerTier{
    {437, 285, 754, 536}, R"(Vortemar的图\\段位选择1.bmp|Vortemar的图\\初级段位.bmp)", "505050"};

// RankedSignUp.
constexpr Look kRankedButton{
    {1174, 288, 1269, 585},
    R"(Vortemar的图\\段位里小段.bmp|Vortemar的图\\段位里段.bmp|Vortemar的图\\段位段.bmp)", "505050"};
constexpr Look kSignUpButton{
    {759, 567, 888, 596}, R"(Vortemar的图\\段位报名.bmp|Vortemar的图\\段位报名1.bmp)", "505050"};
constexpr Look kContinueSignUp{{640, 563, 786, 608}, R"(Vortemar的图\\段位继续报名.bmp)", "505050"};
constexpr int kContinuedSignUps = 16;
constexpr auto kMatchWait = 120000ms;

// LeaveRankedArena and UseReturnScroll.
constexpr Look kCoachman{
    {340, 31, 1120, 589},
    R"(Vortemar的图\\车夫.bmp|Vortemar的图\\车夫1.bmp|Vortemar的图\\车夫2.bmp|Vortemar的图\\车夫3.bmp)",
    "505050"};
constexpr Look kReturnIcon{{0, 0, 840, 596}, R"(Vortemar的图\\返回图标.bmp)", "505050"};
constexpr Look kReturnScroll{
    {78, 660, 1166, 798}, R"(回城卷\\回城卷.bmp|回城卷\\回城卷1.bmp|回城卷\\回城卷2.bmp)"};

// The royal city's point on the arena's big map.
constexpr Point kRoyalCityOnMap{1031, 341};

// 组合框2's "中级场" is listed and does nothing.
constexpr DispatchRow kRankedRows[] = {
    {"初级场", ThenStatus<EnterBeginnerMatch, "已经进入初级场">},
    {"会自动继续报名剩下所有场次", ThenStatus<RankedSignUp, "已经打完">},
    {"高级场", OnlyStatus<"暂不支持高级场">},  // nothing is sent to the game
    {"出段位场", ThenStatus<LeaveRankedArena, "已返回王城">},
    {"中级场", nullptr},
};

// Searches until the look is found or the slot is stopped (then not found), running `between`
// after every miss.
template <typename Between>
Found FindUnlessStopped(Slot& s, const Look& look, Between between) {
  while (true) {
    if (const Found found = s.Find(look)) return found;
    if (s.Stopped()) return {};
    between();
  }
}
Found FindUnlessStopped(Slot& s, const Look& look) {
  return FindUnlessStopped(s, look, [] {});
}

std::string X(const Found& f) {
  return std::to_string(f.x);
}
std::string Y(const Found& f) {
  return std::to_string(f.y);
}

// LeaveRankedArena's steps 2 and 3: the return icon, clicked a few pixels inside.
bool ClickReturnIcon(Slot& s, const char* found_text, int dy) {
  const Found icon = FindUnlessStopped(s, kReturnIcon);
  if (!icon) return false;
  s.Status(found_text);
  s.Pause();
  s.Click(icon.x + 10, icon.y + dy);
  s.Status("x" + X(icon));
  s.Wait(2000ms);
  s.Status("y" + Y(icon));
  s.Wait(2000ms);
  s.Pause();
  return true;
}

}  // namespace

void RunRankedMatch(Slot& s) {
  Dispatch(s, "组合框2", kRankedRows);
}

std::span<const DispatchRow> RankedMatchRows() {
  return kRankedRows;
}

void EnterBeginnerMatch(Slot& s) {
  ClosePopups(s);
  ClosePopups(s);

  if (const Found button = FindUnlessStopped(s, kActivityButton, [&] {  // 1
        s.Wait(1000ms);
        s.Pause();
      })) {
    s.Status("已经进入第一逻辑");
    s.Pause();
    s.MoveTo(button.x + 10, button.y + 10);
    s.Status("打出活动日常x" + X(button));
    s.Wait(1000ms);
    s.Status("打出活动日常y" + Y(button));
    s.Wait(1000ms);
    s.Click(button.x + 10, button.y + 10);
    s.Pause();
  }
  if (const Found tab = FindUnlessStopped(s, kArenaTab)) {  // 2
    s.Status("已经进入选择Vortemar");
    s.Pause();
    s.MoveTo(tab.x, tab.y);
    s.Pause();
    s.Click(tab.x, tab.y);
    s.Pause();
  }
  if (const Found entry = FindUnlessStopped(s, kRankedEntry)) {  // 3
    s.Status("已经进入第三逻辑");
    s.Pause();
    s.MoveTo(entry.x, entry.y);
    s.Wait(1000ms);
    s.Click(entry.x, entry.y);
    s.Wait(1000ms);
    s.Click(entry.x, entry.y);
  }
  if (const Found tier = FindUnlessStopped(s, kBeginnerTier)) {  // 4
    s.Status("已经进入第三逻辑");
    s.Pause();
    s.MoveTo(tier.x, tier.y + 15);
    s.Status("打出场次x" + X(tier));
    s.Wait(3000ms);
    s.Status("打出场次y" + Y(tier));
    s.Wait(1000ms);
    s.Click(tier.x, tier.y + 15);
    s.Pause();
  }
}

void RankedSignUp(Slot& s) {
  // 1. The same text opens and closes the run.
  const std::string started =
      "开始段位时间" + FormatLocalDateTime(std::chrono::system_clock::now());
  s.Status(started);
  s.Wait(1200ms);
  s.Status("进入报名段位逻辑");
  s.Wait(1200ms);

  while (!s.Stopped()) {  // 2
    if (const Found button = s.Find(kRankedButton)) {
      s.Status("已经找到段位");
      s.Pause();
      s.MoveTo(button.x, button.y);
      s.Click(button.x, button.y);
      break;
    }
  }

  if (!s.Stopped()) {  // 3: a single try
    if (const Found sign_up = s.Find(kSignUpButton)) {
      s.Status("已经找到段位报名字体");
      s.Wait(1000ms);
      s.MoveTo(sign_up.x, sign_up.y);
      s.Wait(1000ms);
      s.Click(sign_up.x, sign_up.y);
      s.Wait(1000ms);
    }
  }

  int continued = 0;  // 4
  while (true) {
    if (s.Stopped()) return;  // step 5 is skipped
    const Found offer = s.Find(kContinueSignUp);
    if (!offer) continue;
    if (s.Stopped()) break;  // 4.1
    s.Status("已经找到继续报名字体");  // 4.2
    s.Wait(1000ms);
    s.MoveTo(offer.x, offer.y);
    s.Wait(1000ms);
    s.Wait(1000ms);
    s.Click(offer.x, offer.y);
    ++continued;  // 4.3
    s.Status("继续报名成功");
    s.Wait(kMatchWait);
    if (s.Stopped() || continued == kContinuedSignUps) {  // 4.4
      s.StatusAlways("段位结束");
      break;
    }
  }
  s.StatusAlways(started);  // 5: the run's closing texts, written also after a stop
}

void LeaveRankedArena(Slot& s) {
  UseReturnScroll(s);  // 1
  s.Pause();
  OpenBigMap(s);
  s.Pause();
  s.Click(kRoyalCityOnMap);
  s.Wait(3000ms);
  ClosePopups(s);
  s.Pause();
  s.Wait(10000ms);

  while (true) {  // 2, step 1: the coachman
    const Found coachman = s.Find(kCoachman);
    s.Status("等待找到车夫");
    if (coachman) {
      s.Pause();
      s.Click(coachman.x, coachman.y);
      s.Pause();
      s.Status("已经点击车夫");
      break;
    }
    if (s.Stopped()) return;
    s.Pause();
  }
  if (!ClickReturnIcon(s, "进入找返回功能程序", 7)) return;  // step 2
  ClickReturnIcon(s, "进入找返王城程序", 8);                // step 3
}

void UseReturnScroll(Slot& s) {
  s.Reseed();
  if (const Found scroll = s.Find(kReturnScroll)) s.RightClick(scroll.x, scroll.y);
  s.Pause();
  s.MoveTo(204, 199);
}

}  // namespace orvo::tasks::activities
