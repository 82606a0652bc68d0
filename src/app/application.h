#pragma once
// The application shell every front end runs: the Form (the main window's model), the
// SlotTables, the installed Context and the click handlers by control name. A front end makes
// one Application on its UI thread, calls WindowCreated when its window (or console) is up,
// routes clicks to Click, calls WindowClosing when the operator closes its window and
// WindowDestroyed when the window goes, and then destroys the Application (the exit routine).

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/context.h"
#include "app/handlers.h"
#include "app/settings_files.h"
#include "runtime/host.h"
#include "runtime/slot_tables.h"
#include "platform/desktop.h"
#include "plugin/plugin_object.h"
#include "ui/form.h"

namespace orvo::app {

class Application {
 public:
  // Start-up: makes the Form, CreateSlotTables (the 202 plugin objects, each checking the
  // component), CheckPluginVersion, installs the Context and registers every layer's handlers.
  Application(runtime::Host& host, platform::Desktop& desktop, plugin::PluginFactory& factory);
  // The exit routine, see Exit.
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The main window was created: UiPlugin gets the run directory and dictionary 0, the current
  // directory becomes StartDirectory, and the settings files are loaded into their edit boxes.
  void WindowCreated();
  // The operator closes the main window: every slot is stopped as 全部停止 does, so that a
  // handler waiting for a slot returns at its next stop test.
  void WindowClosing();
  // The main window is about to be destroyed: the settings files are written into
  // StartDirectory (app/settings_files.h). The process ending early (a malformed account file)
  // writes them too; they are written once.
  void WindowDestroyed();

  // ReleaseSlotTables, when it is safe. Workers still running use their plugin objects, status
  // entries and the form until the process ends, so while any thread started by StartThread
  // runs, nothing is freed under them: the tables, form and context are left to the end of the
  // process. Runs once; later calls do nothing. Returns whether the tables were released.
  bool Exit();

  ui::Form& form();
  runtime::SlotTables& tables();
  Handlers& handlers();
  // The front end's own host (the handlers' one saves the settings before ending the process).
  runtime::Host& host() { return host_; }
  platform::Desktop& desktop() { return desktop_; }

  // Runs the control's click handler on the calling (UI) thread; false when it has none.
  bool Click(const std::string& control);

 private:
  struct Parts;

  runtime::Host& host_;
  platform::Desktop& desktop_;
  // Owned; deliberately not a unique_ptr, because Exit may leave it to the end of the process.
  Parts* parts_ = nullptr;
  bool exited_ = false;
  std::mutex settings_mutex_;
  std::optional<LoadedSettings> loaded_settings_;  // set when the window is created
  bool settings_written_ = false;
};

}  // namespace orvo::app
