#include "clients/one_click_login.h"

#include <vector>

#include "clients/login.h"
#include "clients/processes.h"
#include "plugin/plugin_object.h"
#include "roster/account_file.h"
#include "runtime/marks.h"
#include "runtime/run_control.h"
#include "runtime/slot.h"
#include "runtime/stop_protocol.h"
#include "runtime/thread.h"
#include "runtime/wait.h"

namespace orvo::clients {

namespace {

using plugin::ParseFindResult;
using runtime::WaitMs;

// The launcher sits at a fixed place of the desktop: its login button, then its password page.
constexpr int kLauncherX1 = 1292, kLauncherY1 = 670, kLauncherX2 = 1481, kLauncherY2 = 757;
constexpr const char* kLauncherButton = "陆.bmp";
constexpr int kPasswordPageX1 = 1126, kPasswordPageY1 = 432, kPasswordPageX2 = 1190,
              kPasswordPageY2 = 461;
constexpr const char* kPasswordPage = "密码陆.bmp";
constexpr const char* kLauncherDelta = "050505";

constexpr const char* kTaskbarButton = "工具栏征途.bmp";
constexpr int kTaskbarY1 = 1045, kTaskbarY2 = 1079, kTaskbarX2 = 1669;

// Marks a run of the handler as under way for as long as it lasts, however it ends.
class LoginRun {
 public:
  explicit LoginRun(runtime::SlotTables& tables) : tables_(tables) { tables_.LoginStarted(); }
  ~LoginRun() { tables_.LoginEnded(); }
  LoginRun(const LoginRun&) = delete;
  LoginRun& operator=(const LoginRun&) = delete;

 private:
  runtime::SlotTables& tables_;
};

// Binding as the game needs it: background capture, mouse locked to the window, plain keys.
int BindSlot(const runtime::Slot& s, plugin::WindowHandle window) {
  return s.plugin().BindWindowEx(
      window, "gdi2",
      "dx.mouse.position.lock.api|dx.mouse.clip.lock.api|dx.mouse.input.lock.api|"
      "dx.mouse.state.api|dx.mouse.api|dx.mouse.cursor",
      "windows", "dx.public.active.api", 0);
}

}  // namespace

void LaunchClient(const runtime::Parts& parts, int slot) {
  const runtime::Slot s(parts, slot);
  plugin::PluginObject& ui = *parts.tables.UiPlugin;
  const runtime::StopSince stopped(parts.tables);
  RunProgram(parts.desktop, s.Text("编辑框2"));
  // The clicks land on fixed points of the launcher, not on the found images.
  while (!s.Stopped() && !stopped()) {
    if (ParseFindResult(ui.FindPicE(kLauncherX1, kLauncherY1, kLauncherX2, kLauncherY2,
                                    kLauncherButton, kLauncherDelta, 0.9, 0))
            .found()) {
      WaitMs(500);
      ui.MoveTo(1482, 716);
      WaitMs(500);
      ui.LeftClick();
    }
    const bool password_page =
        ParseFindResult(ui.FindPicE(kPasswordPageX1, kPasswordPageY1, kPasswordPageX2,
                                    kPasswordPageY2, kPasswordPage, kLauncherDelta, 0.9, 0))
            .found();
    WaitMs(500);
    if (!password_page) continue;
    ui.MoveTo(1356, 119);
    WaitMs(500);
    ui.LeftClick();
    WaitMs(500);
    s.Status("账密界面");
    return;
  }
}

void ActivateClientsOnTaskbar(const runtime::Parts& parts, int max_buttons) {
  plugin::PluginObject& ui = *parts.tables.UiPlugin;
  // About half a second a button: with 200 clients the mouse would go on for a minute and a
  // half after a stop.
  const runtime::StopSince stopped(parts.tables);
  int x0 = 30;
  for (int i = 0; i < max_buttons && !stopped(); ++i) {
    const plugin::FindResult button = ParseFindResult(
        ui.FindPicE(x0, kTaskbarY1, kTaskbarX2, kTaskbarY2, kTaskbarButton, "505050", 0.9, 0));
    if (!button.found()) break;
    // The taskbar reacts to hovering first; the repeated moves make sure it has seen the mouse.
    ui.MoveTo(button.x, button.y);
    WaitMs(30);
    ui.MoveTo(button.x, button.y);
    WaitMs(30);
    ui.MoveTo(button.x, button.y);
    WaitMs(200);
    ui.LeftClick();
    WaitMs(70);
    x0 = button.x + 20;
    WaitMs(100);
  }
  ui.MoveTo(1643, 323);
}

void OneClickLogin(const runtime::Parts& parts) {
  runtime::SlotTables& tables = parts.tables;
  // A click while a run is under way (handled inside one of its waits) is ignored: a second run
  // would launch and bind the clients again, add its windows to the first run's and give every
  // slot a second login worker. 全部停止 ends a run that is stuck, and the next click starts anew.
  if (tables.LoginRunning()) return;
  const LoginRun run(tables);
  const runtime::StopSince stopped(tables);
  runtime::AwaitStopThreads(parts);
  if (stopped()) return;

  parts.form.ClearRows();
  roster::LoadAccountFile(parts);
  const int rows = parts.form.RowCount();
  runtime::MarkSlotStarted(parts, rows);
  // The windows are collected afresh, so no object may act on an earlier run's binding: a slot
  // this run does not bind sends no input.
  tables.SlotWindows.Clear();
  for (const auto& object : tables.SlotPlugins) object->Unbind();
  FindProcessesByName(parts.desktop, kClientImage, tables.ClientProcesses);

  // Launch phase: one launcher per missing client, for the first slots.
  const int missing = rows - static_cast<int>(tables.ClientProcesses.Count());
  for (int slot = 1; slot <= missing; ++slot) {
    if (runtime::Status(parts, slot) == runtime::kStopText || stopped()) return;
    LaunchClient(parts, slot);
  }
  WaitMs(200);
  if (stopped()) return;
  ActivateClientsOnTaskbar(parts, rows);
  if (stopped()) return;

  // The k-th client process of the snapshot serves slot k.
  FindProcessesByName(parts.desktop, kClientImage, tables.ClientProcesses);
  for (std::uint32_t pid : tables.ClientProcesses.Snapshot())
    tables.SlotWindows.Append(FindProcessWindow(parts.desktop, pid));

  // Binding phase. The window each slot's object was bound to in this run; 0: none.
  std::vector<plugin::WindowHandle> bound(static_cast<std::size_t>(rows) + 1, 0);
  const std::string run_directory = parts.host.RunDirectory();
  for (int slot = 1; slot <= rows; ++slot) {
    const runtime::Slot s(parts, slot);
    plugin::PluginObject& plugin = s.plugin();
    plugin.SetPath(run_directory);
    plugin.SetDict(0, "zk.txt");
    WaitMs(200);
    const plugin::WindowHandle window = s.window();
    if (window == 0) break;
    const bool bound_now = BindSlot(s, window) == 1;
    if (bound_now) bound[static_cast<std::size_t>(slot)] = window;
    s.StatusAlways(bound_now ? "成功" : "失败");
    if (s.Stopped() || stopped()) return;
  }

  // Every row gets a login worker, ticked or not; each takes the window bound for it now and
  // types into no other, whatever later runs do to SlotWindows. After a stop no further one
  // starts: its row's mark may have been lifted already.
  tables.DropHandles(tables.WorkerThreads);
  for (int slot = 1; slot <= rows && !stopped(); ++slot) {
    const plugin::WindowHandle window = bound[static_cast<std::size_t>(slot)];
    tables.WorkerThreads.Append(
        runtime::StartThread(
            [parts, window](int number) {
              runtime::Slot s = runtime::Slot(parts, number).WithWindow(window);
              LoginSlot(s);
            },
            slot));
    WaitMs(50);
  }
}

}  // namespace orvo::clients
