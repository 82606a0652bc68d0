#pragma once
// Plugin backends by name. The backend is a setting of the front end ("test", later "engine",
// "dm"); each backend registers a maker under its name, and the front end asks for one by name
// without knowing the backends. Built-in backends are listed in builtin_backends.cpp.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plugin/plugin_object.h"

namespace orvo::platform {
class Desktop;
}

namespace orvo::plugin {

// What a backend may need from the front end that makes it.
struct BackendSettings {
  // The desktop the front end runs on (a backend that sees and acts through Orvo's own engine
  // works on it); never null when a front end makes a backend.
  platform::Desktop* desktop = nullptr;
  // The folder holding the program file.
  std::string run_directory;
};

using BackendMaker = std::function<std::unique_ptr<PluginFactory>(const BackendSettings&)>;

// Adds (or replaces) the backend `name`.
void RegisterPluginBackend(const std::string& name, BackendMaker maker);
// The names of every registered backend, sorted.
std::vector<std::string> PluginBackendNames();
// A factory of the backend `name`, or nullptr when no backend has that name.
std::unique_ptr<PluginFactory> MakePluginFactory(const std::string& name,
                                                 const BackendSettings& settings = {});

// The backends that come with Orvo, by name (added to the registry before its first use).
std::vector<std::pair<std::string, BackendMaker>> BuiltinBackends();

}  // namespace orvo::plugin
