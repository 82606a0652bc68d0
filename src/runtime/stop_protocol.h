#pragma once
// The stop protocol every routine working for a slot follows. The operator speaks to running
// workers only through the slot's status mirror (SlotStatus): the exact text "停止" means stop.
// Status cells live in the Form (roster column 4), mirrors in SlotTables; both are indexed by
// row = slot − 1. The routines here take the process's parts and the slot (1-based), as the
// scripts do; a routine working for a slot uses its slot object (slot.h), which calls these.
//
// Writes of a cell and its mirror, and the "unless stopped" writes, are made under StatusLock:
// a stop that lands between a worker's "not stopped?" test and its write could otherwise see its
// "停止" overwritten by the worker's progress text.

#include <string>

namespace orvo::runtime {

struct Parts;

// The one text that tells a slot to stop.
inline constexpr const char* kStopText = "停止";

// Whether the slot has been told to stop: its mirror reads exactly "停止".
bool IsStopped(const Parts& parts, int slot);

// The slot's status cell.
std::string Status(const Parts& parts, int slot);
// Writes the slot's status cell whatever its mirror says (the few texts a script writes also
// after a stop).
void WriteStatus(const Parts& parts, int slot, const std::string& text);
// Writes the slot's status cell only while its mirror is not "停止" (every progress text);
// returns whether it was written.
bool WriteStatusUnlessStopped(const Parts& parts, int slot, const std::string& text);

// Writes the slot's status cell and then copies the cell's text into its mirror: how the mark,
// stop and signal routines speak to workers.
void WriteStatusAndMirror(const Parts& parts, int slot, const std::string& text);
// The compare-and-set on the mirror: replaces it with `text` unless it reads "停止" (a worker
// acknowledging a signal must never undo a stop); returns whether it was replaced.
bool SetMirrorUnlessStopped(const Parts& parts, int slot, const std::string& text);

}  // namespace orvo::runtime
