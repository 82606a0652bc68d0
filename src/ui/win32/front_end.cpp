#include "ui/win32/front_end.h"

#include <commctrl.h>
#include <objbase.h>

#include <memory>
#include <optional>

#include "app/application.h"
#include "app/command_line.h"
#include "app/plugin_choice.h"
#include "app/status_trace.h"
#include "ui/win32/dialog_keys.h"
#include "ui/win32/message_loop_wait.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_desktop.h"
#include "plugin/backend_registry.h"
#include "plugin/trace_plugin.h"
#include "plugin/win32/com_plugin_factory.h"
#include "runtime/thread.h"
#include "runtime/wait.h"
#include "ui/win32/main_window.h"
#include "ui/win32/win32_host.h"

namespace orvo::ui::win32 {

namespace {

#ifdef ORVO_TEST_HOOKS
std::string EnvironmentText(const wchar_t* name) {
  wchar_t value[MAX_PATH * 2];
  const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH * 2);
  if (length == 0 || length >= MAX_PATH * 2) return {};
  return platform::win32::Narrow(std::wstring_view(value, length));
}
#endif

// The backend "dm": the outside component, installed through the host's message boxes.
void RegisterComponentBackend(Win32Host& host) {
  plugin::RegisterPluginBackend(app::kDefaultPlugin, [&host](const plugin::BackendSettings&) {
    plugin::win32::InstallerSettings installer;
#ifdef ORVO_TEST_HOOKS
    installer.library_file = EnvironmentText(kComponentLibraryVariable);
#endif
    installer.show_message = [&host](const std::string& text, const std::string& title, int style) {
      host.ShowMessage(text, title, style);
    };
    installer.end_process = [&host](int code) { host.EndProcess(code); };
    return std::make_unique<plugin::win32::ComPluginFactory>(std::move(installer));
  });
}

// The chosen backend's factory. An unknown name is said once, with the names there are, and
// Orvo goes on with the default.
std::unique_ptr<plugin::PluginFactory> MakeFactory(const std::string& chosen, Win32Host& host,
                                                   platform::Desktop& desktop) {
  const plugin::BackendSettings settings{&desktop, host.RunDirectory()};
  if (auto factory = plugin::MakePluginFactory(chosen, settings)) return factory;
  host.ShowMessage(app::UnknownPluginText(chosen), "Orvo", MB_ICONWARNING);
  return plugin::MakePluginFactory(app::kDefaultPlugin, settings);
}

// The trace asked for by --trace FILE, or nullptr. A file that cannot be written is said in a
// message box, and Orvo runs on without a trace.
std::unique_ptr<plugin::TraceLog> OpenTrace(const std::vector<std::string>& args, Win32Host& host) {
  const std::optional<std::string> file = app::CommandLineOption(args, "--trace");
  if (!file) return nullptr;
  std::unique_ptr<plugin::TraceLog> trace = plugin::TraceLog::OpenFile(*file);
  if (!trace) {
    host.ShowMessage("无法写入跟踪文件“" + *file + "”，本次运行不记录跟踪。", "Orvo",
                     MB_ICONWARNING);
  }
  return trace;
}

int RunMessageLoop(HWND dialog) {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchWithDialogKeys(dialog, message);
  return static_cast<int>(message.wParam);
}

}  // namespace

int RunFrontEnd(HINSTANCE instance, const std::vector<std::string>& args) {
  // The UI thread's apartment serves the shell's file dialogs; the component's instances live
  // on threads of their own (plugin/win32/apartment_thread.h).
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES |
                                                     ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  Win32Host host;
  platform::win32::Win32Desktop desktop;
  RegisterComponentBackend(host);
  std::unique_ptr<plugin::PluginFactory> factory =
      MakeFactory(app::ChoosePlugin(args, host.CurrentDirectory()), host, desktop);
  // The trace, when asked for, wraps every plugin instance; without it nothing is wrapped.
  const std::unique_ptr<plugin::TraceLog> trace = OpenTrace(args, host);
  std::unique_ptr<plugin::TracingPluginFactory> traced;
  if (trace) traced = std::make_unique<plugin::TracingPluginFactory>(*factory, *trace);

  MessageLoopWait loop;
  runtime::SetUiLoop(&loop);
  int code = 0;
  {
    app::Application application(host, desktop, traced ? *traced : *factory);
    std::optional<app::StatusTrace> status_trace;
    if (trace) status_trace.emplace(application.form(), *trace);
    MainWindow window(application, host);
    if (!window.Create(instance, SW_SHOWNORMAL)) return 1;
    loop.SetDialogWindow(window.window());
    code = RunMessageLoop(window.window());
    loop.SetDialogWindow(nullptr);
  }
  // Workers still running use the desktop, the backend and the trace below: the process ends
  // with them, before those go away.
  if (runtime::RunningThreads() > 0) ExitProcess(static_cast<UINT>(code));
  runtime::SetUiLoop(nullptr);
  return code;
}

}  // namespace orvo::ui::win32
