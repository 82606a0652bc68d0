#include "plugin/win32/com_plugin_factory.h"

#include "plugin/win32/com_plugin.h"

namespace orvo::plugin::win32 {

std::unique_ptr<Plugin> ComPluginFactory::Create(int /*slot*/) { return ComPlugin::Create(); }

void ComPluginFactory::InstallComponent() { win32::InstallComponent(installer_); }

}  // namespace orvo::plugin::win32
