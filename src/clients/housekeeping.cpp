#include "clients/housekeeping.h"

#include <string>

#include "app/context.h"
#include "runtime/marks.h"

namespace orvo::clients {

void CloseAllClients() {
  app::Context& ctx = app::Ctx();
  const std::vector<std::uint32_t> processes = ctx.tables.ClientProcesses.Snapshot();
  const std::size_t count = ctx.tables.SlotWindows.Count();
  for (std::size_t i = 0; i < count; ++i) {
    const int slot = static_cast<int>(i) + 1;
    if (!ctx.form.IsTicked(slot - 1)) continue;
    runtime::MarkSlotStarted(slot);
    if (i < processes.size()) TerminateClient(processes[i]);
  }
}

bool TerminateClient(std::uint32_t pid) { return app::Ctx().desktop.TerminateProcess(pid, 0); }

void NumberWindowTitles() {
  app::Context& ctx = app::Ctx();
  const std::vector<plugin::WindowHandle> windows = ctx.tables.SlotWindows.Snapshot();
  for (std::size_t k = 0; k < windows.size(); ++k)
    ctx.desktop.SetWindowTitle(windows[k], std::to_string(k + 1));
}

}  // namespace orvo::clients
