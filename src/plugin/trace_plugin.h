#pragma once
// The trace: every plugin call of every plugin object and every status-cell write, in the order
// they happen, as JSON lines an operator can attach to a report of where a slot got stuck:
//   {"t": <game ms>, "slot": <slot>, "op": "<method>", "args": [<arguments>], "ret": <result>}
//   {"t": <game ms>, "slot": <slot>, "op": "status", "text": "<text>"}
// Slot 0 is UiPlugin and SetupPlugin. Typed text (SendString) is recorded only as its length,
// "<3 characters>": it is mostly a password. Off by default: without a trace no decorator exists, so
// an untraced run pays nothing.

#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "plugin/plugin.h"
#include "plugin/plugin_object.h"

namespace orvo::plugin {

class TraceLog {
 public:
  using Json = nlohmann::ordered_json;
  // Writes to `out` (kept open by the caller).
  explicit TraceLog(std::ostream& out);
  // Opens (truncates) a file; nullptr when it cannot be written.
  static std::unique_ptr<TraceLog> OpenFile(const std::string& path);
  ~TraceLog();

  void Call(std::int64_t t, int slot, std::string_view op, Json args, Json ret);
  void Status(int slot, const std::string& text);

 private:
  void WriteLine(const Json& line);

  std::unique_ptr<std::ostream> owned_;
  std::ostream& out_;
  std::mutex mutex_;
};

// Records every call to the backend it wraps, then returns the backend's answer unchanged.
class TracePlugin : public Plugin {
 public:
  TracePlugin(std::unique_ptr<Plugin> inner, int slot, TraceLog& log);

  std::string FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures,
                       const std::string& delta, double similarity, int direction) override;
  std::string FindStrE(int x1, int y1, int x2, int y2, const std::string& text,
                       const std::string& colours, double similarity) override;
  int MoveTo(int x, int y) override;
  int LeftClick() override;
  int RightClick() override;
  int LeftDoubleClick() override;
  int WheelDown() override;
  int KeyPress(int virtual_key) override;
  int KeyDown(int virtual_key) override;
  int KeyUp(int virtual_key) override;
  int SendString(WindowHandle window, const std::string& text) override;
  int SetPath(const std::string& path) override;
  int SetDict(int index, const std::string& file) override;
  int BindWindowEx(WindowHandle window, const std::string& display, const std::string& mouse,
                   const std::string& keypad, const std::string& public_mode, int mode) override;
  std::string Ver() override;

  Plugin& inner() { return *inner_; }

 private:
  template <typename Result, typename Call>
  Result Traced(std::string_view op, TraceLog::Json args, Call&& call);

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
