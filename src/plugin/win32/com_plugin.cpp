#include "plugin/win32/com_plugin.h"

#include <utility>

namespace orvo::plugin::win32 {

namespace {

// Builds a call's argument list from plain values.
template <typename... Args>
std::vector<Variant> Arguments(const Args&... args) {
  std::vector<Variant> list;
  list.reserve(sizeof...(args));
  (list.emplace_back(args), ...);
  return list;
}

// Window handles travel as the component's 32-bit integers.
int HandleArgument(WindowHandle window) { return static_cast<int>(window); }

}  // namespace

std::unique_ptr<ComPlugin> ComPlugin::Create(const std::wstring& prog_id) {
  std::unique_ptr<ComPlugin> plugin(new ComPlugin());
  plugin->apartment_ = std::make_unique<ApartmentThread>();
  if (!plugin->apartment_->com_ready()) return nullptr;
  plugin->apartment_->Run([&] { plugin->object_ = DispatchObject::Create(prog_id); });
  if (!plugin->object_) return nullptr;
  return plugin;
}

ComPlugin::~ComPlugin() {
  if (apartment_) apartment_->Run([this] { object_.reset(); });
}

std::optional<Variant> ComPlugin::Call(const std::wstring& name, std::vector<Variant> arguments) {
  std::optional<Variant> result;
  apartment_->Run([&] { result = object_->Call(name, arguments); });
  return result;
}

std::string ComPlugin::CallText(const std::wstring& name, std::vector<Variant> arguments,
                                const std::string& failed) {
  std::optional<Variant> result = Call(name, std::move(arguments));
  return result ? result->Text() : failed;
}

int ComPlugin::CallInt(const std::wstring& name, std::vector<Variant> arguments) {
  std::optional<Variant> result = Call(name, std::move(arguments));
  return result ? result->Int() : 0;
}

std::string ComPlugin::FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures,
                                const std::string& delta, double similarity, int direction) {
  return CallText(L"FindPicE",
                  Arguments(x1, y1, x2, y2, pictures, delta, similarity, direction), kNotFound);
}

std::string ComPlugin::FindStrE(int x1, int y1, int x2, int y2, const std::string& text,
                                const std::string& colours, double similarity) {
  return CallText(L"FindStrE", Arguments(x1, y1, x2, y2, text, colours, similarity), kNotFound);
}

int ComPlugin::MoveTo(int x, int y) { return CallInt(L"MoveTo", Arguments(x, y)); }
int ComPlugin::LeftClick() { return CallInt(L"LeftClick", {}); }
int ComPlugin::RightClick() { return CallInt(L"RightClick", {}); }
int ComPlugin::LeftDoubleClick() { return CallInt(L"LeftDoubleClick", {}); }
int ComPlugin::WheelDown() { return CallInt(L"WheelDown", {}); }
int ComPlugin::KeyPress(int virtual_key) { return CallInt(L"KeyPress", Arguments(virtual_key)); }
int ComPlugin::KeyDown(int virtual_key) { return CallInt(L"KeyDown", Arguments(virtual_key)); }
int ComPlugin::KeyUp(int virtual_key) { return CallInt(L"KeyUp", Arguments(virtual_key)); }

int ComPlugin::SendString(WindowHandle window, const std::string& text) {
  return CallInt(L"SendString", Arguments(HandleArgument(window), text));
}

int ComPlugin::SetPath(const std::string& path) { return CallInt(L"SetPath", Arguments(path)); }

int ComPlugin::SetDict(int index, const std::string& file) {
  return CallInt(L"SetDict", Arguments(index, file));
}

int ComPlugin::BindWindowEx(WindowHandle window, const std::string& display,
                            const std::string& mouse, const std::string& keypad,
                            const std::string& public_mode, int mode) {
  return CallInt(L"BindWindowEx",
                 Arguments(HandleArgument(window), display, mouse, keypad, public_mode, mode));
}

std::string ComPlugin::Ver() { return CallText(L"Ver", {}, std::string()); }

}  // namespace orvo::plugin::win32
