#include "support/sim_world.h"

namespace orvo::testing {

namespace {
sim::SimDesktopOptions WithPictures(sim::SimDesktopOptions options, const std::string& folder) {
  if (options.picture_folder.empty()) options.picture_folder = folder;
  return options;
}
}  // namespace

SimWorld::SimWorld(sim::SimDesktopOptions options)
    : desktop(WithPictures(std::move(options), folder.path()), &clock) {}

std::unique_ptr<plugin::EnginePlugin> SimWorld::Engine(plugin::WindowHandle window) {
  auto engine = std::make_unique<plugin::EnginePlugin>(desktop, &clock);
  engine->SetPath(desktop.pictures().folder());
  engine->SetDict(0, "zk.txt");
  if (window != 0) Bind(*engine, window);
  return engine;
}

int SimWorld::Bind(plugin::Plugin& plugin, plugin::WindowHandle window) {
  return plugin.BindWindowEx(window, "gdi2",
                             "dx.mouse.position.lock.api|dx.mouse.clip.lock.api|dx.mouse.input.lock.api|"
                             "dx.mouse.state.api|dx.mouse.api|dx.mouse.cursor",
                             "windows", "dx.public.active.api", 0);
}

void SimWorld::ClickAt(plugin::Plugin& plugin, int x, int y) {
  plugin.MoveTo(x, y);
  plugin.LeftClick();
}

}  // namespace orvo::testing
