#pragma once
// The stop protocol every routine working for a slot follows. The operator speaks to running
// workers only through the slot's status mirror (SlotStatus): the exact text "停止" means stop.
// Status cells live in the Form (roster column 4), mirrors in SlotTables; both are indexed by
// row = slot − 1. The routines here take the process's parts and the slot (1-based), as the
// scripts do; a routine working for a slot uses its slot object (slot.h), which calls these.
//
// Writes of a cell and its mirror, and the "unless stopped" writes, are made under StatusLock:
// a stop that lands between a worker's "not stopped?" test and its write could otherwise see its
// "停止" overwritten by the worker's progress text. StatusLock is private to SlotTables; the
// functions below are the only ones that take it.

#include <string>

namespace orvo::runtime {

struct Parts;

// The one text that tells a slot to stop.
inline constexpr const char* kStopText = "停止";

// The slot's status cell.
std::string Status(const Parts& parts, int slot);
// Writes the slot's status cell only while its mirror is not "停止" (every progress text);
// returns whether it was written.
bool WriteStatusUnlessStopped(const Parts& parts, int slot, const std::string& text);

// Writes the slot's status cell in any case (closing texts): under StatusLock too, so that it
// never lands between another routine's cell write and its copy into the mirror. A worker that
// has been force-ended ends here instead (ForcedEnd), as it would have where it was: the stop
// thread requests the end before it writes "停止", so no closing text lands over that.
void WriteStatusAlways(const Parts& parts, int slot, const std::string& text);
// Writes the slot's status cell and then copies the cell's text into its mirror: how the mark,
// stop and signal routines speak to workers.
void WriteStatusAndMirror(const Parts& parts, int slot, const std::string& text);
// WriteStatusAndMirror unless the mirror reads "停止", the test and both writes as one step: a
// mark that must not lift a stop, also one the stop thread is writing at that moment. Returns
// whether it wrote.
bool WriteStatusAndMirrorUnlessStopped(const Parts& parts, int slot, const std::string& text);
// The stop thread's word to one slot: "停止" into the cell unless the mirror already reads
// "停止" (the cell then keeps its text), then the cell copied into the mirror, as one step: the
// mirror always ends as a copy of the cell.
void WriteStopAndMirror(const Parts& parts, int slot);
// The stop thread's word to a slot of threads never force-ended: "停止" into the cell and the
// mirror unless the mirror reads "停止" already; then both are left as they are, since a closing
// text copied into the mirror would lift the stop of a thread still running.
void WriteStopUnlessStopped(const Parts& parts, int slot);
// The compare-and-set on the mirror: replaces it with `text` unless it reads "停止" (a worker
// acknowledging a signal must never undo a stop); returns whether it was replaced.
bool SetMirrorUnlessStopped(const Parts& parts, int slot, const std::string& text);
// Replaces the mirror only while it reads exactly `expected`, which is never "停止" (a relay's
// compare-and-set: a signal that arrived since the caller read the mirror survives); returns
// whether it was replaced.
bool ReplaceMirror(const Parts& parts, int slot, const std::string& expected,
                   const std::string& text);

}  // namespace orvo::runtime
