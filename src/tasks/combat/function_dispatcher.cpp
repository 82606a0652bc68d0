#include "tasks/combat/function_dispatcher.h"

#include "runtime/dispatch.h"
#include "runtime/screen_actions.h"
#include "tasks/combat/bound_silver.h"
#include "tasks/combat/card_route.h"
#include "tasks/combat/field_tasks.h"
#include "tasks/combat/flag_routes.h"
#include "tasks/combat/invincibility.h"
#include "tasks/combat/next_point.h"
#include "tasks/combat/then_status.h"

namespace orvo::tasks::combat {

using namespace runtime;

namespace {

// The closing texts replace "停止" in the cell of a stopped slot; its mirror keeps it.
constexpr DispatchRow kFunctionRows[] = {
    {"上马", ThenStatus<Mount, "上马完毕">},
    {"国旗1", ThenStatus<FlyToFlag1, "国旗1到达">},
    {"国旗2", ThenStatus<FlyToFlag2, "国旗2到达">},
    {"一键猜拳", Framed<"猜拳运行中", RunCardRoute, "猜拳完毕">},
    {"叉号", ThenStatus<ClosePopups, "叉号完毕">},
    {"国旗3", ThenStatus<FlyToFlag3, "国旗3到达">},
    {"国旗4", ThenStatus<FlyToFlag4, "国旗4到达">},
    {"国旗5", ThenStatus<FlyToFlag5, "国旗5到达">},
    {"下一点", SignalNextPoint},  // no closing text: the cells show the signal
    {"确定", ThenStatus<ClickConfirmButtons, "点击确定完毕">},
    {"召唤战车", ThenStatus<SummonChariot, "召唤战车完毕">},
    {"锁人tab", ThenStatus<LockTarget, "打人中！">},
    {"安全复活", ThenStatus<SafeRevive, "回王城复活">},
    {"原地复活", ThenStatus<ReviveIfDead, "原地复活">},
    {"邀请坐车", ThenStatus<InviteToRide, "已发送">},
    {"下战车", ThenStatus<LeaveChariot, "下车成功">},
    {"一键点数车", ThenStatus<AcceptCartTask, "任务卡一键成功">},
    {"无敌测试", ThenStatus<CastInvincibleSkills, "无敌释放成功">},  // typed only; until the stop
    {"一键所有号自动打怪", ThenStatus<AutoFight, "自动打怪中">},
    {"换绑银", ThenStatus<ExchangeBoundSilver, "所有号兑换到最大上限">},  // typed only
};

}  // namespace

void RunSelectedFunction(Slot& s) {
  s.Status("运行中");
  Dispatch(s, "组合框1", kFunctionRows);
}

}  // namespace orvo::tasks::combat
