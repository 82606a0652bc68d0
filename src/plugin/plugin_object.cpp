#include "plugin/plugin_object.h"

#include <charconv>

#include "runtime/thread_control.h"
#include "text/text.h"

namespace orvo::plugin {

void PluginObject::CreatePluginInstance() {
  std::shared_ptr<Plugin> created = factory_.Create(slot_);
  {
    std::lock_guard lock(mutex_);
    instance_ = std::move(created);
    bound_window_ = 0;  // a new instance is bound to nothing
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
  bound_window_ = 0;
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

std::shared_ptr<Plugin> PluginObject::ActingInstance() {
  runtime::CheckForcedEnd();
  std::lock_guard lock(mutex_);
  if (slot_ != 0 && bound_window_ == 0) return nullptr;
  return instance_;
}

// Without an instance (creation failed) every call does nothing: searches find nothing, the
// version is empty, and the other operations answer 0. ORVO_ACT is a search or input call,
// which an unbound slot's object does not pass on either.
#define ORVO_FORWARD(fallback, call)        \
  if (auto p = Instance()) return p->call;  \
  return fallback
#define ORVO_ACT(fallback, call)                  \
  if (auto p = ActingInstance()) return p->call;  \
  return fallback

std::string PluginObject::FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures,
                                   const std::string& delta, double similarity, int direction) {
  ORVO_ACT(kNotFound, FindPicE(x1, y1, x2, y2, pictures, delta, similarity, direction));
}
std::string PluginObject::FindStrE(int x1, int y1, int x2, int y2, const std::string& text,
                                   const std::string& colours, double similarity) {
  ORVO_ACT(kNotFound, FindStrE(x1, y1, x2, y2, text, colours, similarity));
}
int PluginObject::MoveTo(int x, int y) { ORVO_ACT(0, MoveTo(x, y)); }
int PluginObject::LeftClick() { ORVO_ACT(0, LeftClick()); }
int PluginObject::RightClick() { ORVO_ACT(0, RightClick()); }
int PluginObject::LeftDoubleClick() { ORVO_ACT(0, LeftDoubleClick()); }
int PluginObject::WheelDown() { ORVO_ACT(0, WheelDown()); }
int PluginObject::KeyPress(int virtual_key) { ORVO_ACT(0, KeyPress(virtual_key)); }
int PluginObject::KeyDown(int virtual_key) { ORVO_ACT(0, KeyDown(virtual_key)); }
int PluginObject::KeyUp(int virtual_key) { ORVO_ACT(0, KeyUp(virtual_key)); }
int PluginObject::SendString(WindowHandle window, const std::string& text) {
  auto p = ActingInstance();
  if (!p || window == 0) return 0;
  return p->SendString(window, text);
}
int PluginObject::SetPath(const std::string& path) { ORVO_FORWARD(0, SetPath(path)); }
int PluginObject::SetDict(int index, const std::string& file) {
  ORVO_FORWARD(0, SetDict(index, file));
}
int PluginObject::BindWindowEx(WindowHandle window, const std::string& display,
                               const std::string& mouse, const std::string& keypad,
                               const std::string& public_mode, int mode) {
  auto p = Instance();
  if (!p) return 0;
  const int result = p->BindWindowEx(window, display, mouse, keypad, public_mode, mode);
  // A failed binding keeps the earlier one, as the component does.
  if (result == 1 && window != 0) {
    std::lock_guard lock(mutex_);
    bound_window_ = window;
  }
  return result;
}
std::string PluginObject::Ver() { ORVO_FORWARD(std::string(), Ver()); }

#undef ORVO_FORWARD
#undef ORVO_ACT

FindResult ParseFindResult(const std::string& result) {
  const std::vector<std::string> fields = text::Split(result, "|");
  if (fields.size() != 3) return {};
  int values[3];
  for (int i = 0; i < 3; ++i) {
    const std::string& f = fields[i];
    auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), values[i]);
    if (ec != std::errc() || end != f.data() + f.size() || f.empty()) return {};
  }
  if (values[0] < 0) return {};
  return {values[0], values[1], values[2]};
}

}  // namespace orvo::plugin
