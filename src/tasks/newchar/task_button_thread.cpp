#include "tasks/newchar/task_button_thread.h"

#include <string>

#include "runtime/screen_actions.h"

namespace orvo::tasks::newchar {

namespace {

using namespace runtime;

// Where the game shows its complete-task and accept-task buttons.
constexpr Region kButtons{808, 518, 1058, 611};
constexpr Look kCompleteButton{
    kButtons, R"(新区功能\\起号任务\\起号完成任务1.bmp|新区功能\\起号任务\\起号完成任务.bmp)",
    "505050"};
constexpr Look kAcceptButton{kButtons, R"(新区功能\\起号任务\\起号接受任务.bmp)", "505050"};

// Presses a button when it shows, waits for the game to take it and clears what it asks to
// confirm.
void Press(Slot& s, const Look& button) {
  const Found at = s.Find(button);
  if (!at) return;
  s.WaitBetween(100ms, 200ms);
  s.MoveTo(at.x, at.y);
  s.Click(at.x, at.y);
  s.Wait(5s);
  ClickConfirmButtons(s);
}

}  // namespace

void TaskButtonThread(Slot& s) {
  s.Status("窗口" + std::to_string(s.number()) + "调用接受完成任务线程");
  // No pause between passes: each costs two searches over a small region.
  while (!s.Stopped()) {
    Press(s, kCompleteButton);
    if (s.Stopped()) return;
    Press(s, kAcceptButton);
  }
}

ThreadHandlePtr StartTaskButtonThread(Slot& s) {
  return s.StartSupport(kTaskButtonSupport, TaskButtonThread);
}

}  // namespace orvo::tasks::newchar
