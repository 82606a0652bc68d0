// The backends that come with Orvo. A new backend adds one line here (or registers itself from
// its front end with RegisterPluginBackend).

#include "plugin/backend_registry.h"
#include "plugin/engine_plugin.h"
#include "plugin/recording_plugin.h"

namespace orvo::plugin {

std::vector<std::pair<std::string, BackendMaker>> BuiltinBackends() {
  return {
      {"test", [](const BackendSettings&) { return std::make_unique<RecordingPluginFactory>(); }},
      {"engine",
       [](const BackendSettings& s) -> std::unique_ptr<PluginFactory> {
         if (s.desktop == nullptr) return nullptr;
         return std::make_unique<EnginePluginFactory>(*s.desktop);
       }},
  };
}

}  // namespace orvo::plugin
