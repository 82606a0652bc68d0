#pragma once
// A whole Application for tests: the FakeHost, an empty desktop and the recording "test"
// plugin backend. Making one installs its Context (the last one made is the installed one).

#include "app/application.h"
#include "platform/empty_desktop.h"
#include "plugin/recording_plugin.h"
#include "support/fake_host.h"

namespace orvo::testing {

struct TestApp {
  FakeHost host;
  platform::EmptyDesktop desktop;
  plugin::RecordingPluginFactory factory;
  app::Application app{host, desktop, factory};

  ui::Form& form() { return app.form(); }
  runtime::SlotTables& tables() { return app.tables(); }
  app::Context& context() { return app::Ctx(); }
};

}  // namespace orvo::testing
