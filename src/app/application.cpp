#include "app/application.h"

#include <functional>
#include <mutex>
#include <vector>

#include "app/app_handlers.h"
#include "app/saving_host.h"
#include "app/settings_files.h"
#include "runtime/run_control.h"
#include "runtime/thread.h"

namespace orvo::app {

// Everything the UI thread and the workers share, made and freed together.
struct Application::Parts {
  Parts(runtime::Host& host, platform::Desktop& desktop, plugin::PluginFactory& factory,
        std::function<void()> before_end)
      : tables(factory), handlers_host(host, std::move(before_end)),
        context{form, tables, handlers_host, desktop} {}

  ui::Form form;
  runtime::SlotTables tables;  // CreateSlotTables
  SavingHost handlers_host;
  Context context;
  Handlers handlers;
};

namespace {

// Parts left to the end of the process stay reachable from here, so that leak checkers see a
// deliberate hand-over rather than a lost allocation.
void KeepUntilProcessEnd(void* parts) {
  static std::mutex mutex;
  static auto* const kept = new std::vector<void*>;  // never destroyed, like what it keeps
  std::lock_guard lock(mutex);
  kept->push_back(parts);
}

}  // namespace

Application::Application(runtime::Host& host, platform::Desktop& desktop,
                         plugin::PluginFactory& factory)
    : host_(host), desktop_(desktop) {
  parts_ = new Parts(host, desktop, factory, [this] { WindowDestroyed(); });
  // The exit routine is this object's destructor from here on.
  parts_->tables.CheckPluginVersion();
  InstallContext(&parts_->context);
  RegisterHandlers(parts_->handlers);
}

Application::~Application() { Exit(); }

bool Application::Exit() {
  if (exited_) return false;
  exited_ = true;
  if (runtime::RunningThreads() > 0) {
    KeepUntilProcessEnd(parts_);
    return false;
  }
  InstallContext(nullptr);
  delete parts_;  // ~SlotTables is ReleaseSlotTables, in its order
  parts_ = nullptr;
  return true;
}

void Application::WindowCreated() {
  runtime::SlotTables& t = tables();
  t.UiPlugin->SetPath(host_.RunDirectory());
  t.UiPlugin->SetDict(0, "zk.txt");
  const std::string current = host_.CurrentDirectory();
  t.SetStartDirectory(current);
  LoadedSettings loaded = LoadSettingsFiles(form(), current);
  std::lock_guard lock(settings_mutex_);
  loaded_settings_ = std::move(loaded);
  settings_written_ = false;
}

void Application::WindowClosing() { runtime::StopAll(parts_->context); }

void Application::WindowDestroyed() {
  LoadedSettings loaded;
  {
    // Written once; a message box shown while writing runs the window's messages, which may
    // come back here.
    std::lock_guard lock(settings_mutex_);
    if (!loaded_settings_ || settings_written_) return;
    settings_written_ = true;
    loaded = *loaded_settings_;
  }
  WriteSettingsFiles(form(), tables().StartDirectory(), loaded, parts_->handlers_host);
}

ui::Form& Application::form() { return parts_->form; }
runtime::SlotTables& Application::tables() { return parts_->tables; }
Handlers& Application::handlers() { return parts_->handlers; }

bool Application::Click(const std::string& control) { return parts_->handlers.Click(control); }

}  // namespace orvo::app
