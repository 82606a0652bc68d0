#pragma once
// The "test" backend: answers like an installed component that sees nothing — `Ver` gives the
// required version, searches find nothing, binding succeeds — and records every call, so tests
// and demos can check what the core asked of the component, and in which order.

#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/mutex.h"
#include "plugin/generic_plugin.h"
#include "plugin/plugin.h"
#include "plugin/plugin_object.h"

namespace orvo::plugin {

struct RecordedCall {
  int instance = 0;  // 1 for the first instance the factory made, 2 for the next, …
  int slot = 0;      // the slot the instance was made for (0: the UI and set-up objects)
  std::string call;  // "MoveTo(10,20)", "FindPicE(0,0,10,10,a.bmp|b.bmp,000000,0.9,0)", …
};

// The calls of every instance of one factory, in the order they were made, from any thread.
class CallLog {
 public:
  // Records beyond this many are counted but not kept, so a long demo cannot fill the memory.
  static constexpr std::size_t kMaxRecords = 1'000'000;

  void Record(int instance, int slot, std::string call);
  std::vector<RecordedCall> Calls() const;
  // The calls of one slot's instances, as texts.
  std::vector<std::string> CallsOfSlot(int slot) const;
  std::size_t dropped() const;
  void Clear();

 private:
  mutable base::Mutex mutex_;
  std::vector<RecordedCall> calls_ GUARDED_BY(mutex_);
  std::size_t dropped_ GUARDED_BY(mutex_) = 0;
};

// Records "Name(a,b,c)" for every operation; searches find nothing and the other operations
// succeed.
class RecordingPlugin final : public GenericPlugin<RecordingPlugin> {
 public:
  RecordingPlugin(std::shared_ptr<CallLog> log, int instance, int slot, std::string version);
  // Records "Released", so that the order in which instances are freed can be checked.
  ~RecordingPlugin() override;

  // The component answers its own version.
  std::string Ver() override;

 private:
  friend GenericPlugin<RecordingPlugin>;
  template <typename Result, typename Call, typename... Args>
  Result Handle(std::string_view name, Result failed, Call&&, const Args&... args) {
    // "Name(a,b,c)", each argument written as a stream writes it.
    std::ostringstream call;
    call << name << '(';
    [[maybe_unused]] const char* separator = "";
    ((call << separator << args, separator = ","), ...);
    call << ')';
    Record(call.str());
    if constexpr (std::is_same_v<Result, int>) {
      return 1;
    } else {
      return failed;
    }
  }
  void Record(std::string call);

  const std::shared_ptr<CallLog> log_;
  const int instance_;
  const int slot_;
  const std::string version_;
};

class RecordingPluginFactory : public PluginFactory {
 public:
  RecordingPluginFactory();
  std::unique_ptr<Plugin> Create(int slot) override;
  // Recorded as instance 0, slot 0, "InstallComponent"; the process keeps running, so a test
  // can see that the installation was asked for.
  void InstallComponent() override;

  const std::shared_ptr<CallLog>& log() const { return log_; }
  // The version text of the instances made from now on ("7.2450" by default).
  void set_version(std::string version);
  // When set, Create answers nullptr (the component is not registered).
  void set_unavailable(bool unavailable);
  int created() const;

 private:
  std::shared_ptr<CallLog> log_;
  mutable base::Mutex mutex_;
  std::string version_ GUARDED_BY(mutex_) = kRequiredVersion;
  bool unavailable_ GUARDED_BY(mutex_) = false;
  int created_ GUARDED_BY(mutex_) = 0;
};

}  // namespace orvo::plugin
