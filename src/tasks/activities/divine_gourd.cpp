#include "tasks/activities/divine_gourd.h"

#include <string>

#include "runtime/screen_actions.h"

namespace orvo::tasks::activities {

using namespace runtime;

namespace {

constexpr Look kFamilyButton{
    {309, 637, 412, 684}, R"(新区功能\\封印兑换\\一阶\\神兵移速\\家族.bmp)", "505050"};
constexpr Look kFamilyShop{
    {863, 554, 959, 646}, R"(新区功能\\封印兑换\\一阶\\神兵移速\\家族商城.bmp)", "505050"};
constexpr Look kSpiritItem{
    {831, 589, 930, 697}, R"(新区功能\\封印兑换\\一阶\\神兵移速\\玄兵灵6000.bmp)", "505050"};
// The bought pack's name, green in the chat: its characters in this order.
constexpr TextLook kSpiritPackBought{
    {1077, 427, 1269, 670}, "兵玄灵包", "00ff00-000000|00ff46-000000", 0.9};
constexpr int kShopScrollSteps = 26;

void ShortPause(Slot& s) {
  s.WaitBetween(100ms, 200ms);
}
void SlowPause(Slot& s) {
  s.WaitBetween(200ms, 800ms);
}

// Moves to the point, waits briefly and clicks there.
void ClickHere(Slot& s, int x, int y) {
  s.MoveTo(x, y);
  ShortPause(s);
  s.LeftClick();
}

// Steps 9 to 11: buys 600 when the item shows; whether the bought pack showed.
bool BuySixHundred(Slot& s) {
  const Found item = s.Find(kSpiritItem);  // 9
  if (!item) return false;
  s.Status("进入玄兵灵兑换");  // 10
  ShortPause(s);
  s.Status("玄兵灵6000X=" + std::to_string(item.x) + "玄兵灵6000Y=" + std::to_string(item.y));
  s.Wait(1000ms);
  ClickHere(s, item.x, item.y + 15);
  s.Wait(800ms);
  for (const Key key : {Key::Back, Key::Digit6, Key::Digit0, Key::Digit0}) {  // "600"
    s.Press(key);
    s.Wait(800ms);
  }
  s.Wait(800ms);
  return s.Shown(kSpiritPackBought);  // 11
}

}  // namespace

void ActivateDivineGourd(Slot& s) {
  SlowPause(s);  // 1
  ClosePopups(s);
  SlowPause(s);
  SlowPause(s);
  s.Press(Key::O);  // 2: the family panel
  SlowPause(s);

  while (!s.Stopped()) {  // 3
    const Found family = s.Find(kFamilyButton);  // 4
    if (!family) continue;
    ShortPause(s);  // 5
    s.Status("家族X=" + std::to_string(family.x) + "家族Y=" + std::to_string(family.y));
    s.Wait(1000ms);
    ClickHere(s, family.x, family.y);
    s.Wait(1000ms);

    const Found shop = s.Find(kFamilyShop);  // 6
    if (!shop) continue;
    ShortPause(s);  // 7
    s.Status("商城X=" + std::to_string(shop.x) + "商城Y=" + std::to_string(shop.y));
    s.Wait(1000ms);
    ClickHere(s, shop.x, shop.y);
    s.Wait(800ms);

    for (int i = 0; i < kShopScrollSteps; ++i) {  // 8
      s.Wait(20ms);
      s.Wheel();
    }
    s.Status("跳出下滑循环");
    s.Wait(500ms);

    if (BuySixHundred(s)) {
      s.Status("检测到已经兑换成功兵玄灵包");
      ClosePopups(s);
      return;
    }
    s.Status("检测到玄兵灵不足6000，可能你手动兑换了哦");  // 12
  }
}

}  // namespace orvo::tasks::activities
