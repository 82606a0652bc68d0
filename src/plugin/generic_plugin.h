#pragma once
// A Plugin whose every operation is one call of a single member template of Derived, so that a
// backend or wrapper that treats all operations alike (forwards them, records them, calls them by
// name) is written once instead of once per operation:
//
//   class Recorder : public GenericPlugin<Recorder> {
//     friend GenericPlugin<Recorder>;
//     template <typename Result, typename Call, typename... Args>
//     Result Handle(std::string_view name, Result failed, Call&& call, const Args&... args);
//   };
//
// `name` is the operation's name ("MoveTo"), `failed` what it answers when it cannot be made,
// `call(plugin)` makes the same call with the same arguments on another Plugin, and `args` are
// the arguments. Derived may still override single operations that need a rule of their own.

#include <string>
#include <string_view>

#include "plugin/plugin.h"

namespace orvo::plugin {

template <typename Derived>
class GenericPlugin : public Plugin {
 public:
#define ORVO_PLUGIN_HANDLE(Result, Name, Parameters, Arguments, failed)                        \
  Result Name Parameters override {                                                             \
    return static_cast<Derived&>(*this).template Handle<Result>(                                \
        #Name, Result(failed), [&](Plugin& target) { return target.Name Arguments; }            \
        ORVO_PLUGIN_AND_ARGUMENTS Arguments);                                                    \
  }
  ORVO_PLUGIN_OPERATIONS(ORVO_PLUGIN_HANDLE)
#undef ORVO_PLUGIN_HANDLE
};

}  // namespace orvo::plugin
