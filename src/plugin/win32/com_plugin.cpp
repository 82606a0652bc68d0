#include "plugin/win32/com_plugin.h"

#include <utility>

namespace orvo::plugin::win32 {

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

}  // namespace orvo::plugin::win32
