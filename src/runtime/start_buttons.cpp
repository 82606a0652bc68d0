#include "runtime/start_buttons.h"

#include "app/context.h"
#include "runtime/marks.h"
#include "runtime/wait.h"
#include "tasks/activities/brotherhood_tasks.h"
#include "tasks/activities/carriage_tasks.h"
#include "tasks/activities/exchange_tasks.h"
#include "tasks/activities/ranked_match.h"
#include "tasks/combat/capture_task.h"
#include "tasks/combat/function_dispatcher.h"
#include "tasks/combat/key_tasks.h"
#include "tasks/newchar/levelling_driver.h"

namespace orvo::runtime {

namespace {

using app::SlotTables;
using MarkStep::CheckedRowsStarted;
using MarkStep::SlotStarted;
namespace combat = tasks::combat;
namespace activities = tasks::activities;
namespace newchar = tasks::newchar;

// 枪王 and 测试 keep their workers in SecondaryThreads, out of reach of the stop button's forced
// ending: their workers stop only through "停止" in their mirrors.
const std::vector<StartButton> kStartButtons = {
    // control, caption, task, mark step, mark text, wait after mark, list, per-row pause
    {"枪王", "枪王", combat::RunCaptureTask, SlotStarted, nullptr, 0, &SlotTables::SecondaryThreads,
     200},
    {"按钮_开始游戏", "开始执行", combat::RunSelectedFunction, SlotStarted, nullptr, 0,
     &SlotTables::WorkerThreads, 50},
    {"键2", "按", combat::RunKeyTask, CheckedRowsStarted, kRowsStartedText, 0,
     &SlotTables::WorkerThreads, 50},
    {"按钮_功能1", "砸车", activities::RunCarriageTask, CheckedRowsStarted, kRowsStartedText, 0,
     &SlotTables::WorkerThreads, 50},
    {"测试", "测试", activities::RunTestWorker, SlotStarted, nullptr, 0,
     &SlotTables::SecondaryThreads, 70},
    {"按钮_功能", "功能", activities::RunBrotherhoodTask, CheckedRowsStarted, kRowsStartedText, 0,
     &SlotTables::WorkerThreads, 50},
    {"装改", "装改", activities::RunExchangeTask, CheckedRowsStarted, kRowsStartedText, 0,
     &SlotTables::WorkerThreads, 50},
    {"起号", "起号", newchar::LevellingDriver, CheckedRowsStarted, kRowsStartedText, 0,
     &SlotTables::WorkerThreads, 50},
    {"段位1", "段位", activities::RunRankedMatch, CheckedRowsStarted, kRankedRowsStartedText, 500,
     &SlotTables::WorkerThreads, 50},
    {"一阶装改", "执行", activities::RunTier1Task, CheckedRowsStarted, kRowsStartedText, 0,
     &SlotTables::WorkerThreads, 50},
};

// The mark step of one press: MarkCheckedRowsStarted marks every ticked row at the first
// started row; later started rows only wait its mark pause.
class PressMarks {
 public:
  explicit PressMarks(const StartButton& button) : button_(button) {}

  void BeforeStart(int slot) {
    switch (button_.mark) {
      case SlotStarted:
        MarkSlotStarted(slot);
        break;
      case CheckedRowsStarted:
        if (rows_marked_) {
          WaitMs(kMarkRowsPauseMs);
        } else {
          MarkCheckedRowsStarted(button_.mark_text);
          rows_marked_ = true;
        }
        break;
    }
    if (button_.wait_after_mark_ms > 0) WaitMs(button_.wait_after_mark_ms);
  }

 private:
  const StartButton& button_;
  bool rows_marked_ = false;
};

}  // namespace

const std::vector<StartButton>& StartButtons() {
  return kStartButtons;
}

const StartButton* FindStartButton(std::string_view control) {
  for (const StartButton& button : kStartButtons)
    if (control == button.control) return &button;
  return nullptr;
}

void RunStartButton(const StartButton& button) {
  app::Context& ctx = app::Ctx();
  ThreadList& list = ctx.tables.*button.list;
  // Workers of an earlier press keep running; only their handles are dropped.
  list.Clear();
  PressMarks marks(button);
  // The window count is read once: the bound windows of the last login bound the press.
  const int windows = static_cast<int>(ctx.tables.SlotWindows.Count());
  for (int slot = 1; slot <= windows; ++slot) {
    if (ctx.form.IsTicked(slot - 1)) {
      marks.BeforeStart(slot);
      const Parts parts{ctx.form, ctx.tables};
      const SlotRoutine task = button.task;
      list.Append(StartThread(
          [parts, task](int number) {
            Slot s(parts, number);
            task(s);
          },
          slot));
    }
    WaitMs(button.per_row_pause_ms);
  }
}

}  // namespace orvo::runtime
