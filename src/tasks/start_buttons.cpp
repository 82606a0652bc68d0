#include "tasks/start_buttons.h"

#include "runtime/marks.h"
#include "tasks/activities/brotherhood_tasks.h"
#include "tasks/activities/carriage_tasks.h"
#include "tasks/activities/exchange_tasks.h"
#include "tasks/activities/ranked_match.h"
#include "tasks/combat/capture_task.h"
#include "tasks/combat/function_dispatcher.h"
#include "tasks/combat/key_tasks.h"
#include "tasks/newchar/levelling_driver.h"

namespace orvo::tasks {

namespace {

using runtime::kRankedRowsStartedText;
using runtime::kRowsStartedText;
using runtime::MarkStep::CheckedRowsStarted;
using runtime::MarkStep::SlotStarted;
namespace combat = tasks::combat;
namespace activities = tasks::activities;
namespace newchar = tasks::newchar;

// 枪王 and 测试 keep their workers in SecondaryThreads, out of reach of the stop button's forced
// ending: their workers stop only through "停止" in their mirrors.
const std::vector<runtime::StartButton> kStartButtons = {
    // control, caption, task, mark step, mark text, wait after mark, list, per-row pause
    {"枪王", "枪王", combat::RunCaptureTask, SlotStarted, nullptr, 0, &runtime::SlotTables::SecondaryThreads,
     200},
    {"按钮_开始游戏", "开始执行", combat::RunSelectedFunction, SlotStarted, nullptr, 0,
     &runtime::SlotTables::WorkerThreads, 50},
    {"键2", "按", combat::RunKeyTask, CheckedRowsStarted, kRowsStartedText, 0,
     &runtime::SlotTables::WorkerThreads, 50},
    {"按钮_功能1", "砸车", activities::RunCarriageTask, CheckedRowsStarted, kRowsStartedText, 0,
     &runtime::SlotTables::WorkerThreads, 50},
    {"测试", "测试", activities::RunTestWorker, SlotStarted, nullptr, 0,
     &runtime::SlotTables::SecondaryThreads, 70},
    {"按钮_功能", "功能", activities::RunBrotherhoodTask, CheckedRowsStarted, kRowsStartedText, 0,
     &runtime::SlotTables::WorkerThreads, 50},
    {"装改", "装改", activities::RunExchangeTask, CheckedRowsStarted, kRowsStartedText, 0,
     &runtime::SlotTables::WorkerThreads, 50},
    {"起号", "起号", newchar::LevellingDriver, CheckedRowsStarted, kRowsStartedText, 0,
     &runtime::SlotTables::WorkerThreads, 50},
    {"段位1", "段位", activities::RunRankedMatch, CheckedRowsStarted, kRankedRowsStartedText, 500,
     &runtime::SlotTables::WorkerThreads, 50},
    {"一阶装改", "执行", activities::RunTier1Task, CheckedRowsStarted, kRowsStartedText, 0,
     &runtime::SlotTables::WorkerThreads, 50},
};

}  // namespace

const std::vector<runtime::StartButton>& StartButtons() {
  return kStartButtons;
}

const runtime::StartButton* FindStartButton(std::string_view control) {
  for (const runtime::StartButton& button : kStartButtons)
    if (control == button.control) return &button;
  return nullptr;
}

}  // namespace orvo::tasks
