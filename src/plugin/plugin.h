#pragma once
// The automation component's operations (operations.h lists them with their meaning).
//
// Backends: ComPlugin (the outside COM component, Windows), EnginePlugin (Orvo's own engine over
// a platform::Desktop), and the fakes of the tests.

#include <cstdint>
#include <string>

#include "base/window_handle.h"
#include "plugin/operations.h"

namespace orvo::plugin {

using orvo::WindowHandle;

// The find-result text of a failed search.
inline constexpr const char* kNotFound = "-1|-1|-1";

class Plugin {
 public:
  virtual ~Plugin() = default;

#define ORVO_PLUGIN_DECLARE(Result, Name, Parameters, Arguments, failed) \
  virtual Result Name Parameters = 0;
  ORVO_PLUGIN_OPERATIONS(ORVO_PLUGIN_DECLARE)
#undef ORVO_PLUGIN_DECLARE
};

}  // namespace orvo::plugin
