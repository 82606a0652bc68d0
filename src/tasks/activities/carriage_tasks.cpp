#include "tasks/activities/carriage_tasks.h"

#include <string>

#include "runtime/screen_actions.h"
#include "tasks/activities/activity_chests.h"
#include "tasks/activities/status_rows.h"

namespace orvo::tasks::activities {

using namespace runtime;

namespace {

// A loose match over the whole play area: the carriages are drawn in many poses and lights.
// The list begins with an empty name, which keeps index 0 and never matches.
constexpr Look kCountryCarriage{
    {183, 125, 1280, 800},
    R"(|国家车\\1.bmp|国家车\\2.bmp|国家车\\3.bmp|国家车\\4.bmp|国家车\\5.bmp|国家车\\6.bmp|)"
    R"(国家车\\7.bmp|国家车\\8.bmp)",
    kExactColours, 0.3};

// 组合框12 offers the first two texts; the others are typed by hand.
constexpr DispatchRow kCarriageRows[] = {
    {"发家致富功能", RaidCountryCarriages},
    {"海妖AI打", OnlyStatus<"暂不支持海妖AI打">},  // nothing is sent to the game
    {"无限原地复活", ThenStatus<ReviveUntilStopped, "打架结束了？">},
    {"领奇遇宝箱开启", ClaimAdventureChest},
    {"活跃120宝箱领取", ClaimActivityChest},
};

}  // namespace

void RunCarriageTask(Slot& s) {
  Dispatch(s, "组合框12", kCarriageRows);
}

std::span<const DispatchRow> CarriageTaskRows() {
  return kCarriageRows;
}

void RaidCountryCarriages(Slot& s) {
  s.Reseed();                                       // 1
  s.StartSupport(kReviveSupport, ReviveUntilStopped);  // 2: one companion per slot
  while (!s.Stopped()) {                            // 3.1 (and 3.6)
    s.WaitBetween(100ms, 200ms);                    // 3.2
    const Found carriage = s.Find(kCountryCarriage);  // 3.3
    if (!carriage) {                                // 3.4
      s.Status("当前屏幕没有国家车哦");
      return;
    }
    s.WaitBetween(100ms, 200ms);  // 3.5
    s.MoveTo(carriage.x, carriage.y);
    s.Status("打出国家车x" + std::to_string(carriage.x));
    s.Wait(500ms);
    s.Status("打出国家车y" + std::to_string(carriage.y));
    s.Wait(500ms);
    s.Click(carriage.x, carriage.y);
    s.Wait(500ms);
    s.Press(Key::Digit2);
    s.Wait(500ms);
    s.Press(Key::A);
    s.Wait(500ms);
  }
}

}  // namespace orvo::tasks::activities
