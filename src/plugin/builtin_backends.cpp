// The backends that come with Orvo. A new backend adds one line here (or registers itself from
// its front end with RegisterPluginBackend).

#include "plugin/backend_registry.h"
#include "plugin/recording_plugin.h"

namespace orvo::plugin {

std::vector<std::pair<std::string, BackendMaker>> BuiltinBackends() {
  return {
      {"test", [](const BackendSettings&) { return std::make_unique<RecordingPluginFactory>(); }},
  };
}

}  // namespace orvo::plugin
