#pragma once
// The "test" backend: answers like an installed component that sees nothing — `Ver` gives the
// required version, searches find nothing, binding succeeds — and records every call, so tests
// and demos can check what the core asked of the component, and in which order.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/mutex.h"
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

class RecordingPlugin : public Plugin {
 public:
  RecordingPlugin(std::shared_ptr<CallLog> log, int instance, int slot, std::string version);
  // Records "Released", so that the order in which instances are freed can be checked.
  ~RecordingPlugin() override;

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

 private:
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
