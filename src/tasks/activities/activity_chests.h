#pragma once
// The two chests of the daily-activity panel: the adventure (奇遇) chest and the activity chest
// of the daily-task page. Each makes one pass through its steps; a step whose image is missing
// sends it to a closing sequence that shuts the panel again. Run by the dispatchers of 砸车,
// 功能 and 装改.

#include "runtime/slot.h"

namespace orvo::tasks::activities {

// Opens the panel, clicks the adventure icon, claims three times and opens the chest.
void ClaimAdventureChest(runtime::Slot& s);
// Opens the panel's daily-task page, clicks the chest and its claim button ("宝箱已领取哦").
void ClaimActivityChest(runtime::Slot& s);

}  // namespace orvo::tasks::activities
