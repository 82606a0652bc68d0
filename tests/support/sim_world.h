#pragma once
// A simulated desktop for tests: its picture folder in a fresh temporary folder, game time on a
// manual clock, and engine plugins set up as the one-click login sets up a slot's object.

#include <memory>
#include <string>

#include "plugin/engine_plugin.h"
#include "base/clock.h"
#include "sim/sim_desktop.h"
#include "support/temp_folder.h"

namespace orvo::testing {

struct SimWorld {
  explicit SimWorld(sim::SimDesktopOptions options = {});

  // An engine over the desktop, its path at the picture folder and dictionary 0 loaded;
  // bound to `window` unless it is 0.
  std::unique_ptr<plugin::EnginePlugin> Engine(plugin::WindowHandle window = 0);
  // Binds as the one-click login does; returns BindWindowEx's answer.
  static int Bind(plugin::Plugin& plugin, plugin::WindowHandle window);
  // Moves to (x, y) and clicks, through `plugin`.
  static void ClickAt(plugin::Plugin& plugin, int x, int y);

  TempFolder folder;
  runtime::ManualClock clock;
  sim::SimDesktop desktop;
};

}  // namespace orvo::testing
