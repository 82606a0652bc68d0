#pragma once
// One instance of the automation component, as the rest of Orvo sees it. Every call checks for a
// forced end of the calling thread first, so a force-ended worker stops at its next plugin call.
//
// A slot's object (slot 1..200) acts only while it is bound to a window: unbound, its searches
// find nothing and its input calls send nothing and answer 0, because an unbound component
// works in screen coordinates, on whatever the desktop shows. A refused search still takes a
// frame of the clock, as a search of the component would: the loops that search again at once
// would otherwise spin on a core for every unbound slot (a failed binding, a new login that has
// not bound its windows yet). Only a key-up still goes to a component that keeps its binding
// (see ReleasingInstance). The UI and set-up objects (slot 0) are never bound and always work on
// the screen. SendString with window 0 sends nothing on any object: to the component window 0
// means "whatever has the focus".

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "plugin/frame_pacing.h"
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

  // Whether a slot's object may act: BindWindowEx answered 1 since it was last unbound (the UI
  // and set-up objects always may).
  bool bound() const;
  // The window of the last successful BindWindowEx; 0 while unbound.
  WindowHandle bound_window() const;
  // Forgets the binding: a slot's object refuses searches and input until it is bound again.
  void Unbind();

  // Typing needs a window: a call for window 0 sends nothing.
  int SendString(WindowHandle window, const std::string& text) override;
  // A successful binding is remembered; a failed one keeps the earlier binding, as the
  // component does. Before the component is bound to another window, the keys this object holds
  // down come up in the window they went down in: their key-ups would reach the new window, and
  // the old one (now another slot's client, perhaps) would keep them held.
  int BindWindowEx(WindowHandle window, const std::string& display, const std::string& mouse,
                   const std::string& keypad, const std::string& public_mode, int mode) override;
  // Keys down are remembered until their key-up (see BindWindowEx).
  int KeyDown(int virtual_key) override;
  int KeyUp(int virtual_key) override;

 private:
  friend GenericPlugin<PluginObject>;
  template <typename Result, typename Call, typename... Args>
  Result Handle(std::string_view name, Result failed, Call&& call, const Args&...) {
    const std::shared_ptr<Plugin> instance =
        name == "KeyUp" ? ReleasingInstance() : Acts(name) ? ActingInstance() : Instance();
    if (instance) return call(*instance);
    if (slot_ != 0 && IsSearch(name)) refused_searches_.AwaitNewFrame(runtime::CurrentClock(), 1);
    return failed;
  }
  // Searches and input: what an unbound slot's object does not pass on.
  static bool Acts(std::string_view operation);
  static bool IsSearch(std::string_view operation) {
    return operation == "FindPicE" || operation == "FindStrE";
  }

  // The instance for one call: checks for a forced end, then takes a reference so that a
  // concurrent CreatePluginInstance never frees it under a running call.
  std::shared_ptr<Plugin> Instance();
  // The instance for a search or an input call: as Instance(), but nullptr while a slot's
  // object is unbound.
  std::shared_ptr<Plugin> ActingInstance();
  // The instance for a key-up: as ActingInstance(), but also while the component itself is still
  // bound, though the object was unbound (a new login starting). A key held down then must come
  // up in the window it went down in, whose binding the component keeps until it is bound anew;
  // a key-up starts nothing.
  std::shared_ptr<Plugin> ReleasingInstance();

  PluginFactory& factory_;
  const int slot_;
  mutable std::mutex mutex_;
  std::shared_ptr<Plugin> instance_;
  WindowHandle bound_window_ = 0;
  WindowHandle component_window_ = 0;  // the instance's last binding, which Unbind leaves
  FramePacer refused_searches_;        // one frame per refused search (one pseudo-window)
  std::vector<int> keys_down_;         // sent down to component_window_, not yet up
};

// A parsed find-result text (one type and one parser for every search: vision/find_result.h).
// A malformed text counts as not found.
using FindResult = vision::Match;
using vision::ParseFindResult;

}  // namespace orvo::plugin
