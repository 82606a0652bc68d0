#include "plugin/plugin_object.h"

#include "base/thread_control.h"
#include "text/text.h"

namespace orvo::plugin {

void PluginObject::CreatePluginInstance() {
  std::shared_ptr<Plugin> created = factory_.Create(slot_);
  {
    std::lock_guard lock(mutex_);
    instance_ = std::move(created);
  }
  if (Ver() != kRequiredVersion) factory_.InstallComponent();
}

bool PluginObject::has_instance() const {
  std::lock_guard lock(mutex_);
  return instance_ != nullptr;
}

void PluginObject::Release() {
  std::lock_guard lock(mutex_);
  instance_.reset();
}

std::shared_ptr<Plugin> PluginObject::Instance() {
  runtime::CheckForcedEnd();
  std::lock_guard lock(mutex_);
  return instance_;
}

}  // namespace orvo::plugin
