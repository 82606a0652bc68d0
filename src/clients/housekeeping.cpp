#include "clients/housekeeping.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "clients/processes.h"
#include "runtime/marks.h"

namespace orvo::clients {

namespace {

// Whether `pid` may be ended as a client: it is a running client's, or no snapshot could be taken
// to tell. An ID of a client that has ended since the login may belong to another program now
// (the system hands out IDs again), which must not be ended in its place.
bool StillAClient(const std::optional<std::vector<platform::ProcessId>>& clients,
                  std::uint32_t pid) {
  return !clients || std::find(clients->begin(), clients->end(), pid) != clients->end();
}

}  // namespace

void CloseAllClients(const runtime::Parts& parts) {
  const std::vector<std::uint32_t> processes = parts.tables.ClientProcesses.Snapshot();
  const std::size_t count = parts.tables.SlotWindows.Count();
  // A "停止" must stay for the threads that stop only through their mirrors (the 枪王 workers
  // may be seconds from their next test), so a row stopped already is not marked, also when the
  // stop came in during an earlier row's mark or is being written meanwhile by the stop thread.
  // Its client is still ended, as asked.
  for (std::size_t i = 0; i < count; ++i) {
    const int slot = static_cast<int>(i) + 1;
    if (!parts.form.IsTicked(slot - 1)) continue;
    runtime::MarkSlotStartedUnlessStopped(parts, slot);
    // The processes are listed afresh for each row: the marks' pauses add up to seconds.
    if (i < processes.size() &&
        StillAClient(ProcessIdsByName(parts.desktop, kClientImage), processes[i]))
      TerminateClient(parts.desktop, processes[i]);
  }
}

bool TerminateClient(platform::Desktop& desktop, std::uint32_t pid) {
  return desktop.TerminateProcess(pid, 0);
}

void NumberWindowTitles(const runtime::Parts& parts) {
  const std::vector<plugin::WindowHandle> windows = parts.tables.SlotWindows.Snapshot();
  for (std::size_t k = 0; k < windows.size(); ++k)
    parts.desktop.SetWindowTitle(windows[k], std::to_string(k + 1));
}

}  // namespace orvo::clients
