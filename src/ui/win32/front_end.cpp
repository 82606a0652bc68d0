#include "ui/win32/front_end.h"

#include <commctrl.h>
#include <objbase.h>

#include "app/application.h"
#include "app/plugin_choice.h"
#include "platform/win32/message_loop_wait.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_desktop.h"
#include "plugin/backend_registry.h"
#include "plugin/win32/com_plugin_factory.h"
#include "runtime/wait.h"
#include "ui/win32/main_window.h"
#include "ui/win32/win32_host.h"

namespace orvo::ui::win32 {

namespace {

std::string EnvironmentText(const wchar_t* name) {
  wchar_t value[MAX_PATH * 2];
  const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH * 2);
  if (length == 0 || length >= MAX_PATH * 2) return {};
  return platform::win32::Narrow(std::wstring_view(value, length));
}

// The backend "dm": the outside component, installed through the host's message boxes.
void RegisterComponentBackend(Win32Host& host) {
  plugin::RegisterPluginBackend(app::kDefaultPlugin, [&host](const plugin::BackendSettings&) {
    plugin::win32::InstallerSettings installer;
    installer.library_file = EnvironmentText(kComponentLibraryVariable);
    installer.show_message = [&host](const std::string& text, const std::string& title, int style) {
      host.ShowMessage(text, title, style);
    };
    installer.end_process = [&host](int code) { host.EndProcess(code); };
    return std::make_unique<plugin::win32::ComPluginFactory>(std::move(installer));
  });
}

// The chosen backend's factory; an unknown name falls back to the component, saying so.
std::unique_ptr<plugin::PluginFactory> MakeFactory(const std::string& chosen, Win32Host& host,
                                                   platform::Desktop& desktop) {
  const plugin::BackendSettings settings{&desktop, host.RunDirectory()};
  if (auto factory = plugin::MakePluginFactory(chosen, settings)) return factory;
  host.ShowMessage("所选的自动化后端“" + chosen + "”在这个版本中不可用，改用 " +
                       app::kDefaultPlugin + "。",
                   "Orvo", MB_ICONWARNING);
  return plugin::MakePluginFactory(app::kDefaultPlugin, settings);
}

int RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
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

  platform::win32::MessageLoopWait loop;
  runtime::SetUiLoop(&loop);
  int code = 0;
  {
    app::Application application(host, desktop, *factory);
    MainWindow window(application, host);
    if (!window.Create(instance, SW_SHOWNORMAL)) return 1;
    code = RunMessageLoop();
  }
  runtime::SetUiLoop(nullptr);
  return code;
}

}  // namespace orvo::ui::win32
