#pragma once
// The trace: every plugin call of every plugin object and every status-cell write, in the order
// they happen, as JSON lines an operator can attach to a report of where a slot got stuck:
//   {"t": <game ms>, "slot": <slot>, "op": "<method>", "args": [<arguments>], "ret": <result>}
//   ("ret": "forced end" when the calling thread was force-ended inside the call)
//   {"t": <game ms>, "slot": <slot>, "op": "status", "text": "<text>"}
// Slot 0 is UiPlugin and SetupPlugin. Typed text (SendString) is recorded only as its length,
// "<3 characters>": it is mostly a password. Off by default: without a trace no decorator exists, so
// an untraced run pays nothing.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/thread_control.h"
#include "plugin/generic_plugin.h"
#include "plugin/plugin.h"
#include "plugin/plugin_object.h"

namespace orvo::plugin {

class TraceLog {
 public:
  // An argument or result of a call.
  using Value = std::variant<int, std::uint32_t, double, std::string>;

  // Writes to `out` (kept open by the caller).
  explicit TraceLog(std::ostream& out);
  // Opens (truncates) a file; nullptr when it cannot be written.
  static std::unique_ptr<TraceLog> OpenFile(const std::string& path);
  ~TraceLog();

  // The game time lines carry.
  static std::int64_t Now();

  void Call(std::int64_t t, int slot, std::string_view op, const std::vector<Value>& args,
            const Value& ret);
  void Status(int slot, const std::string& text);

 private:
  void WriteLine(const std::string& line);

  std::unique_ptr<std::ostream> owned_;
  std::ostream& out_;
  std::mutex mutex_;
};

// Records every call to the backend it wraps, then returns the backend's answer unchanged.
class TracePlugin final : public GenericPlugin<TracePlugin> {
 public:
  // The result a call has when its thread was force-ended inside it.
  static constexpr std::string_view kForcedEnd = "forced end";

  TracePlugin(std::unique_ptr<Plugin> inner, int slot, TraceLog& log);

  // Typed text is recorded only as its length.
  int SendString(WindowHandle window, const std::string& text) override;

  Plugin& inner() { return *inner_; }

 private:
  friend GenericPlugin<TracePlugin>;
  template <typename Result, typename Call, typename... Args>
  Result Handle(std::string_view name, Result, Call&& call, const Args&... args) {
    const std::int64_t t = TraceLog::Now();
    try {
      Result result = call(*inner_);
      log_.Call(t, slot_, name, {TraceLog::Value(args)...}, result);
      return result;
    } catch (const runtime::ForcedEnd&) {
      // A call ended inside (a click's hold, say) may have reached the game already.
      log_.Call(t, slot_, name, {TraceLog::Value(args)...}, std::string(kForcedEnd));
      throw;
    }
  }

  std::unique_ptr<Plugin> inner_;
  const int slot_;
  TraceLog& log_;
};

// Wraps every instance another factory makes.
class TracingPluginFactory : public PluginFactory {
 public:
  TracingPluginFactory(PluginFactory& inner, TraceLog& log) : inner_(inner), log_(log) {}
  std::unique_ptr<Plugin> Create(int slot) override;
  void InstallComponent() override { inner_.InstallComponent(); }

 private:
  PluginFactory& inner_;
  TraceLog& log_;
};

}  // namespace orvo::plugin
