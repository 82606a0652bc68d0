#pragma once
// Run control: the stop button 全部停止 with its stop thread StopAllWorkers, and 停止登录.
// There is no pause or resume: 全部继续 and 全部暂停 have no action.

#include "runtime/parts.h"
#include "runtime/thread.h"

namespace orvo::runtime {

inline constexpr const char* kStopLoginText = "停止打开";

// 全部停止 (caption "停止"), on the UI thread. Before any login has bound windows, and while a
// one-click login runs (in any of its phases), it marks every roster row "停止" (cell, then
// mirror, under StatusLock); while a start button's press runs it marks so every ticked row not
// stopped already, and the press starts no further row (start_buttons.h). In every case it
// starts a thread on StopAllWorkers and returns without waiting for it. Returns that thread's
// handle (for tests; the button drops it).
ThreadHandlePtr StopAll(const Parts& parts);

// The stop thread. Each handle of WorkerThreads, in order, is paired with the slot its thread
// was started for; when that slot's row is ticked it force-ends and closes the handle, writes
// "停止" into the row's cell unless the mirror already reads "停止", and copies the cell into the
// mirror. Unticked rows are skipped and their threads keep running. A handle closed by an
// earlier stop does nothing (its row is still told to stop). The running threads whose handles
// a later press or login dropped from WorkerThreads are ended the same way, by their own slots.
// Then each running thread of SecondaryThreads, or dropped from it, whose row is ticked has its
// row told to stop, unless its mirror already reads "停止"; those threads are never force-ended.
// A thread whose slot has no roster row any more (a shorter account file was loaded while it ran)
// counts as ticked: nobody could tick its row, and nothing else would ever stop it; its mirror
// gets "停止" directly, as there is no cell to copy.
void StopAllWorkers(const Parts& parts);

// Lets every stop thread of 全部停止 finish its walk (a few milliseconds: it only marks threads
// to end) before a start press or a one-click login drops handles, marks rows and starts
// workers. Started late (a click handled right after 停止 on a busy machine), a walk would
// otherwise take the new workers for ones running when 停止 was pressed: it would end them and
// tell their rows to stop. The UI stays responsive meanwhile (WaitMs); a 全部停止 handled
// within the wait is one the caller must heed (StopSince) before it marks anything.
void AwaitStopThreads(const Parts& parts);

// 停止登录: "停止打开" into every status cell whose mirror is not "停止". No mirror changes, so no
// worker or login loop reacts to it.
void StopLogin(const Parts& parts);

}  // namespace orvo::runtime
