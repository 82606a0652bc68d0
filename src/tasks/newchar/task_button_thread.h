#pragma once
// The task-button thread: while the level-30 script walks a new character through its quests, a
// second thread of the same slot presses the game's task-complete and task-accept buttons
// whenever they show, until the slot is stopped.

#include <string_view>

#include "runtime/slot.h"

namespace orvo::tasks::newchar {

// The support-thread kind: a slot has at most one task-button thread running.
inline constexpr std::string_view kTaskButtonSupport = "task-buttons";

// The thread's loop: writes its one status text, then presses the buttons until the slot is
// stopped. It outlives the script that started it.
void TaskButtonThread(runtime::Slot& s);

// Starts the thread for the slot (its handle goes into WorkerThreads), unless one still runs
// for it: a second start leaves the running thread alone and returns nullptr.
runtime::ThreadHandlePtr StartTaskButtonThread(runtime::Slot& s);

}  // namespace orvo::tasks::newchar
