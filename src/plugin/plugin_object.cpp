#include "plugin/plugin_object.h"

#include <algorithm>

#include "base/thread_control.h"
#include "text/text.h"

namespace orvo::plugin {

void PluginObject::CreatePluginInstance() {
  std::shared_ptr<Plugin> created = factory_.Create(slot_);
  {
    std::lock_guard lock(mutex_);
    instance_ = std::move(created);
    bound_window_ = component_window_ = 0;  // a new instance is bound to nothing
    keys_down_.clear();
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
  bound_window_ = component_window_ = 0;
  keys_down_.clear();
}

bool PluginObject::bound() const {
  std::lock_guard lock(mutex_);
  return slot_ == 0 || bound_window_ != 0;
}

WindowHandle PluginObject::bound_window() const {
  std::lock_guard lock(mutex_);
  return bound_window_;
}

void PluginObject::Unbind() {
  std::lock_guard lock(mutex_);
  bound_window_ = 0;
}

std::shared_ptr<Plugin> PluginObject::Instance() {
  runtime::CheckForcedEnd();
  std::lock_guard lock(mutex_);
  return instance_;
}

bool PluginObject::Acts(std::string_view operation) {
  return operation != "SetPath" && operation != "SetDict" && operation != "BindWindowEx" &&
         operation != "Ver";
}

std::shared_ptr<Plugin> PluginObject::ActingInstance() {
  runtime::CheckForcedEnd();
  std::lock_guard lock(mutex_);
  if (slot_ != 0 && bound_window_ == 0) return nullptr;
  return instance_;
}

std::shared_ptr<Plugin> PluginObject::ReleasingInstance() {
  runtime::CheckForcedEnd();
  std::lock_guard lock(mutex_);
  if (slot_ != 0 && bound_window_ == 0 && component_window_ == 0) return nullptr;
  return instance_;
}

int PluginObject::SendString(WindowHandle window, const std::string& text) {
  const std::shared_ptr<Plugin> instance = ActingInstance();
  if (!instance || window == 0) return 0;
  return instance->SendString(window, text);
}

int PluginObject::KeyDown(int virtual_key) {
  const int result = GenericPlugin<PluginObject>::KeyDown(virtual_key);
  std::lock_guard lock(mutex_);
  if (result == 1 && std::ranges::find(keys_down_, virtual_key) == keys_down_.end())
    keys_down_.push_back(virtual_key);
  return result;
}

int PluginObject::KeyUp(int virtual_key) {
  const int result = GenericPlugin<PluginObject>::KeyUp(virtual_key);
  std::lock_guard lock(mutex_);
  std::erase(keys_down_, virtual_key);
  return result;
}

int PluginObject::BindWindowEx(WindowHandle window, const std::string& display,
                               const std::string& mouse, const std::string& keypad,
                               const std::string& public_mode, int mode) {
  const std::shared_ptr<Plugin> instance = Instance();
  if (!instance) return 0;
  std::vector<int> held;
  {
    std::lock_guard lock(mutex_);
    if (window != component_window_) held.swap(keys_down_);
  }
  for (int key : held) instance->KeyUp(key);
  const int result = instance->BindWindowEx(window, display, mouse, keypad, public_mode, mode);
  if (result == 1 && window != 0) {
    std::lock_guard lock(mutex_);
    bound_window_ = component_window_ = window;
  }
  return result;
}

}  // namespace orvo::plugin
