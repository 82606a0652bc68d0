#pragma once
// The backend "dm": instances of the outside component, and its installation.

#include "plugin/plugin_object.h"
#include "plugin/win32/component_installer.h"

namespace orvo::plugin::win32 {

class ComPluginFactory final : public PluginFactory {
 public:
  explicit ComPluginFactory(InstallerSettings installer) : installer_(std::move(installer)) {}
  std::unique_ptr<Plugin> Create(int slot) override;
  void InstallComponent() override;

 private:
  InstallerSettings installer_;
};

}  // namespace orvo::plugin::win32
