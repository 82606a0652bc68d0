#pragma once
// Marking rows as started: a start button writes a start text into the status cells of the rows
// it starts and copies each cell into the slot's mirror, which also lifts an earlier "停止".
//
// Marking is done once per start press. Each call writes its texts once and then waits one
// *mark pause*: 10 ms for MarkSlotStarted and 50 ms for MarkCheckedRowsStarted, the wait the
// marking used to take for every roster row it walked. A start press pays one mark pause per
// started row (see start_buttons.h), so starting k of m rows costs k × (mark pause + per-row
// pause) plus the per-row pauses of the others, never k × m.

#include <string>
#include <vector>

#include "runtime/parts.h"

namespace orvo::runtime {

inline constexpr const char* kSlotStartedText = "开始运行";
inline constexpr const char* kRowsStartedText = "开始运行1";
inline constexpr const char* kRankedRowsStartedText = "开始运行2";

inline constexpr int kMarkSlotPauseMs = 10;
inline constexpr int kMarkRowsPauseMs = 50;

// When any roster row is ticked, writes "开始运行" into the slot's status cell and copies it into
// the slot's mirror (nothing when no row is ticked); then one mark pause (10 ms).
void MarkSlotStarted(const Parts& parts, int slot);

// MarkSlotStarted for a slot whose stop must stay (threads that stop only through their
// mirrors): nothing is written, and no pause waited, while its mirror reads "停止"; the test and
// the writes are one step.
void MarkSlotStartedUnlessStopped(const Parts& parts, int slot);

// Writes `text` into the status cell of every ticked row that `marked` does not hold yet (the
// rows this press has marked), copying each into its mirror and adding it to `marked`; then one
// mark pause (50 ms). A row ticked while a press runs is so marked before its worker starts, as
// it would be by a mark of every ticked row, while the rows already started keep their texts.
void MarkCheckedRowsStarted(const Parts& parts, const std::string& text,
                            std::vector<bool>& marked);

}  // namespace orvo::runtime
