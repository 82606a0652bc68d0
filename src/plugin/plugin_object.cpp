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

// Without an instance (creation failed) every call does nothing: searches find nothing, the
// version is empty, and the other operations answer 0.
#define ORVO_FORWARD(fallback, call)        \
  if (auto p = Instance()) return p->call;  \
  return fallback

std::string PluginObject::FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures,
                                   const std::string& delta, double similarity, int direction) {
  ORVO_FORWARD(kNotFound, FindPicE(x1, y1, x2, y2, pictures, delta, similarity, direction));
}
std::string PluginObject::FindStrE(int x1, int y1, int x2, int y2, const std::string& text,
                                   const std::string& colours, double similarity) {
  ORVO_FORWARD(kNotFound, FindStrE(x1, y1, x2, y2, text, colours, similarity));
}
int PluginObject::MoveTo(int x, int y) { ORVO_FORWARD(0, MoveTo(x, y)); }
int PluginObject::LeftClick() { ORVO_FORWARD(0, LeftClick()); }
int PluginObject::RightClick() { ORVO_FORWARD(0, RightClick()); }
int PluginObject::LeftDoubleClick() { ORVO_FORWARD(0, LeftDoubleClick()); }
int PluginObject::WheelDown() { ORVO_FORWARD(0, WheelDown()); }
int PluginObject::KeyPress(int virtual_key) { ORVO_FORWARD(0, KeyPress(virtual_key)); }
int PluginObject::KeyDown(int virtual_key) { ORVO_FORWARD(0, KeyDown(virtual_key)); }
int PluginObject::KeyUp(int virtual_key) { ORVO_FORWARD(0, KeyUp(virtual_key)); }
int PluginObject::SendString(WindowHandle window, const std::string& text) {
  ORVO_FORWARD(0, SendString(window, text));
}
int PluginObject::SetPath(const std::string& path) { ORVO_FORWARD(0, SetPath(path)); }
int PluginObject::SetDict(int index, const std::string& file) {
  ORVO_FORWARD(0, SetDict(index, file));
}
int PluginObject::BindWindowEx(WindowHandle window, const std::string& display,
                               const std::string& mouse, const std::string& keypad,
                               const std::string& public_mode, int mode) {
  ORVO_FORWARD(0, BindWindowEx(window, display, mouse, keypad, public_mode, mode));
}
std::string PluginObject::Ver() { ORVO_FORWARD(std::string(), Ver()); }

#undef ORVO_FORWARD

}  // namespace orvo::plugin
