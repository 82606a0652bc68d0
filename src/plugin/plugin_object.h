#pragma once
// One instance of the automation component, as the rest of Orvo sees it. Every call checks for a
// forced end of the calling thread first, so a force-ended worker stops at its next plugin call.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "plugin/generic_plugin.h"
#include "plugin/plugin.h"
#include "vision/find_result.h"

namespace orvo::plugin {

// Makes backend instances; chosen by a setting (the COM component, Orvo's engine, a test fake).
class PluginFactory {
 public:
  virtual ~PluginFactory() = default;
  // A new instance for `slot` (1..200; 0 for the UI and set-up objects), or nullptr when no
  // instance can be created (the component is not registered).
  virtual std::unique_ptr<Plugin> Create(int slot) = 0;
  // Installs the component after a failed version check and ends the process.
  virtual void InstallComponent() = 0;
};

inline constexpr const char* kRequiredVersion = "7.2450";

// Every operation of Plugin is forwarded to the instance; without an instance (creation failed)
// every call does nothing and answers its `failed` value: searches find nothing, the version is
// empty, and the other operations answer 0.
class PluginObject final : public GenericPlugin<PluginObject> {
 public:
  PluginObject(PluginFactory& factory, int slot) : factory_(factory), slot_(slot) {}
  PluginObject(const PluginObject&) = delete;
  PluginObject& operator=(const PluginObject&) = delete;

  // Creates this object's instance (replacing any earlier one) and checks its version; a
  // missing instance or another version installs the component, which ends the process.
  void CreatePluginInstance();

  int slot() const { return slot_; }
  bool has_instance() const;
  // Releases the instance (the exit routine).
  void Release();

 private:
  friend GenericPlugin<PluginObject>;
  template <typename Result, typename Call, typename... Args>
  Result Handle(std::string_view, Result failed, Call&& call, const Args&...) {
    if (std::shared_ptr<Plugin> instance = Instance()) return call(*instance);
    return failed;
  }

  // The instance for one call: checks for a forced end, then takes a reference so that a
  // concurrent CreatePluginInstance never frees it under a running call.
  std::shared_ptr<Plugin> Instance();

  PluginFactory& factory_;
  const int slot_;
  mutable std::mutex mutex_;
  std::shared_ptr<Plugin> instance_;
};

// A parsed find-result text (one type and one parser for every search: vision/find_result.h).
// A malformed text counts as not found.
using FindResult = vision::Match;
using vision::ParseFindResult;

}  // namespace orvo::plugin
