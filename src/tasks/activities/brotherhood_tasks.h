#pragma once
// Brotherhood and reward tasks (button 功能, chosen by 组合框9): the brotherhood-task attacks on
// the minister and on the family carriage, the daily surprise chest, and the rewards and revival
// the other task buttons share. Also the worker of the hidden button 测试.
// Each routine is a worker's whole task for one slot; it returns when the task is done or the
// slot is stopped.

#include <span>

#include "runtime/dispatch.h"
#include "runtime/slot.h"

namespace orvo::tasks::activities {

// The worker of 功能: runs the row of 组合框9's text (a text in no row does nothing).
void RunBrotherhoodTask(runtime::Slot& s);
// The rows it dispatches on, in order.
std::span<const runtime::DispatchRow> BrotherhoodTaskRows();

// Opens the daily surprise chest from the bag and draws its lottery; one pass, gives up at once
// when the bag holds no chest.
void OpenDailySurpriseChest(runtime::Slot& s);
// Search until the target shows (or the slot is stopped), click it twice, then attack: 1 and A.
void AttackMinister(runtime::Slot& s);
void AttackFamilyCarriage(runtime::Slot& s);

// The worker of 测试: draws a number and ends; nothing reaches the game or the roster.
void RunTestWorker(runtime::Slot& s);

}  // namespace orvo::tasks::activities
