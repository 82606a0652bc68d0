#include "plugin/recording_plugin.h"

#include <sstream>

namespace orvo::plugin {

namespace {

// "Name(a,b,c)" from the arguments, each written as a stream writes it.
template <typename... Args>
std::string CallText(const char* name, const Args&... args) {
  std::ostringstream out;
  out << name << '(';
  [[maybe_unused]] const char* separator = "";
  ((out << separator << args, separator = ","), ...);
  out << ')';
  return out.str();
}

}  // namespace

void CallLog::Record(int instance, int slot, std::string call) {
  base::MutexLock lock(mutex_);
  if (calls_.size() >= kMaxRecords) {
    ++dropped_;
    return;
  }
  calls_.push_back({instance, slot, std::move(call)});
}

std::vector<RecordedCall> CallLog::Calls() const {
  base::MutexLock lock(mutex_);
  return calls_;
}

std::vector<std::string> CallLog::CallsOfSlot(int slot) const {
  base::MutexLock lock(mutex_);
  std::vector<std::string> texts;
  for (const RecordedCall& c : calls_)
    if (c.slot == slot) texts.push_back(c.call);
  return texts;
}

std::size_t CallLog::dropped() const {
  base::MutexLock lock(mutex_);
  return dropped_;
}

void CallLog::Clear() {
  base::MutexLock lock(mutex_);
  calls_.clear();
  dropped_ = 0;
}

RecordingPlugin::RecordingPlugin(std::shared_ptr<CallLog> log, int instance, int slot,
                                 std::string version)
    : log_(std::move(log)), instance_(instance), slot_(slot), version_(std::move(version)) {}

RecordingPlugin::~RecordingPlugin() { Record("Released"); }

void RecordingPlugin::Record(std::string call) { log_->Record(instance_, slot_, std::move(call)); }

std::string RecordingPlugin::FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures,
                                      const std::string& delta, double similarity, int direction) {
  Record(CallText("FindPicE", x1, y1, x2, y2, pictures, delta, similarity, direction));
  return kNotFound;
}

std::string RecordingPlugin::FindStrE(int x1, int y1, int x2, int y2, const std::string& text,
                                      const std::string& colours, double similarity) {
  Record(CallText("FindStrE", x1, y1, x2, y2, text, colours, similarity));
  return kNotFound;
}

int RecordingPlugin::MoveTo(int x, int y) {
  Record(CallText("MoveTo", x, y));
  return 1;
}
int RecordingPlugin::LeftClick() {
  Record(CallText("LeftClick"));
  return 1;
}
int RecordingPlugin::RightClick() {
  Record(CallText("RightClick"));
  return 1;
}
int RecordingPlugin::LeftDoubleClick() {
  Record(CallText("LeftDoubleClick"));
  return 1;
}
int RecordingPlugin::WheelDown() {
  Record(CallText("WheelDown"));
  return 1;
}
int RecordingPlugin::KeyPress(int virtual_key) {
  Record(CallText("KeyPress", virtual_key));
  return 1;
}
int RecordingPlugin::KeyDown(int virtual_key) {
  Record(CallText("KeyDown", virtual_key));
  return 1;
}
int RecordingPlugin::KeyUp(int virtual_key) {
  Record(CallText("KeyUp", virtual_key));
  return 1;
}
int RecordingPlugin::SendString(WindowHandle window, const std::string& text) {
  Record(CallText("SendString", window, text));
  return 1;
}
int RecordingPlugin::SetPath(const std::string& path) {
  Record(CallText("SetPath", path));
  return 1;
}
int RecordingPlugin::SetDict(int index, const std::string& file) {
  Record(CallText("SetDict", index, file));
  return 1;
}
int RecordingPlugin::BindWindowEx(WindowHandle window, const std::string& display,
                                  const std::string& mouse, const std::string& keypad,
                                  const std::string& public_mode, int mode) {
  Record(CallText("BindWindowEx", window, display, mouse, keypad, public_mode, mode));
  return 1;
}
std::string RecordingPlugin::Ver() {
  Record(CallText("Ver"));
  return version_;
}

RecordingPluginFactory::RecordingPluginFactory() : log_(std::make_shared<CallLog>()) {}

std::unique_ptr<Plugin> RecordingPluginFactory::Create(int slot) {
  std::string version;
  int instance;
  {
    base::MutexLock lock(mutex_);
    if (unavailable_) return nullptr;
    version = version_;
    instance = ++created_;
  }
  return std::make_unique<RecordingPlugin>(log_, instance, slot, std::move(version));
}

void RecordingPluginFactory::InstallComponent() { log_->Record(0, 0, "InstallComponent"); }

void RecordingPluginFactory::set_version(std::string version) {
  base::MutexLock lock(mutex_);
  version_ = std::move(version);
}

void RecordingPluginFactory::set_unavailable(bool unavailable) {
  base::MutexLock lock(mutex_);
  unavailable_ = unavailable;
}

int RecordingPluginFactory::created() const {
  base::MutexLock lock(mutex_);
  return created_;
}

}  // namespace orvo::plugin
