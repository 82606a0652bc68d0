#include "plugin/backend_registry.h"

#include <map>
#include <mutex>

namespace orvo::plugin {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, BackendMaker> makers;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Built-ins are registered on first use rather than by static initialisers, which a static
// library would drop when nothing else references their object file.
void EnsureBuiltins() {
  static std::once_flag once;
  std::call_once(once, [] {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (auto& [name, maker] : BuiltinBackends()) registry.makers.emplace(name, std::move(maker));
  });
}

}  // namespace

void RegisterPluginBackend(const std::string& name, BackendMaker maker) {
  EnsureBuiltins();
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.makers[name] = std::move(maker);
}

std::vector<std::string> PluginBackendNames() {
  EnsureBuiltins();
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::vector<std::string> names;
  for (const auto& [name, maker] : registry.makers) names.push_back(name);
  return names;
}

std::unique_ptr<PluginFactory> MakePluginFactory(const std::string& name,
                                                 const BackendSettings& settings) {
  EnsureBuiltins();
  BackendMaker maker;
  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.makers.find(name);
    if (it == registry.makers.end()) return nullptr;
    maker = it->second;
  }
  return maker(settings);
}

}  // namespace orvo::plugin
