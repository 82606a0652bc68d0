#pragma once
// Exchange and equipment tasks: the button 装改 (组合框11: the seal exchange's fourth tier and the
// shared rewards) and the tier-1 button 执行 (组合框15: the divine gourd and the key choices).
// Each routine is a worker's whole task for one slot; it returns when the task is done or the
// slot is stopped.

#include <span>

#include "runtime/dispatch.h"
#include "runtime/slot.h"

namespace orvo::tasks::activities {

// The worker of 装改: runs the row of 组合框11's text (a text in no row does nothing).
void RunExchangeTask(runtime::Slot& s);
std::span<const runtime::DispatchRow> ExchangeTaskRows();
// The worker of 执行: runs the row of 组合框15's text (a text in no row does nothing).
void RunTier1Task(runtime::Slot& s);
std::span<const runtime::DispatchRow> Tier1TaskRows();

// Opens the seal-exchange page from the daily-activity panel, waiting for its tab until it shows
// or the slot is stopped.
void OpenSealExchange(runtime::Slot& s);
// Opens the seal exchange and selects its fourth tier, waiting for the tier's title until it
// shows or the slot is stopped.
void OpenTier4Exchange(runtime::Slot& s);

}  // namespace orvo::tasks::activities
