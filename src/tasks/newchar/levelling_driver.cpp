#include "tasks/newchar/levelling_driver.h"

#include <string>
#include <string_view>

#include "tasks/newchar/create_character.h"
#include "tasks/newchar/level_to_thirty.h"
#include "tasks/newchar/phoenix_city.h"
#include "tasks/newchar/village_trials.h"

namespace orvo::tasks::newchar {

namespace {

using runtime::Slot;
using runtime::SlotRoutine;

// A dispatch row with a third column: the text written when the routine returns (none when
// empty).
struct DriverRow {
  std::string_view text;
  SlotRoutine routine;
  std::string_view closing;
};

// 组合框5 offers only "到30级" and "凤凰城任务合集"; the other texts are typed by hand.
constexpr DriverRow kDriverRows[] = {
    {"一键创号", CreateCharacter, "好像创建成功了呢"},
    {"到30级", LevelToThirty, "已经全部到30级了呢"},
    {"凤凰城任务合集", PhoenixCityTasks, "测试完成"},
    {"测试任务", TrialsTest, ""},
    {"测试任务1", PhoenixCityTasks, ""},
};

}  // namespace

void LevellingDriver(Slot& s) {
  for (const DriverRow& row : kDriverRows) {
    if (s.Text("组合框5") != row.text) continue;
    row.routine(s);
    // Written regardless: after a stop it still tells the operator the routine has returned.
    if (!row.closing.empty()) s.StatusAlways(std::string(row.closing));
    return;
  }
}

}  // namespace orvo::tasks::newchar
