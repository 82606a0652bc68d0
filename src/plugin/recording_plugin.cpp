#include "plugin/recording_plugin.h"


namespace orvo::plugin {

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

std::string RecordingPlugin::Ver() {
  Record("Ver()");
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
