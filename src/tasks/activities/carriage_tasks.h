#pragma once
// Carriage and activity tasks (button 砸车): raiding the country carriages on screen, endless
// revival and the two chests of the daily-activity panel, chosen by 组合框12.
// Each routine is a worker's whole task for one slot; it returns when the task is done or the
// slot is stopped.

#include <span>

#include "runtime/dispatch.h"
#include "runtime/slot.h"

namespace orvo::tasks::activities {

// The worker of 砸车: runs the row of 组合框12's text (a text in no row does nothing).
void RunCarriageTask(runtime::Slot& s);
// The rows it dispatches on, in order.
std::span<const runtime::DispatchRow> CarriageTaskRows();

// Starts the slot's revival companion (it runs on until the stop), then attacks the country
// carriages on screen until a search finds none ("当前屏幕没有国家车哦") or the slot is stopped.
void RaidCountryCarriages(runtime::Slot& s);

}  // namespace orvo::tasks::activities
