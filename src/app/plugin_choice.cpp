#include "app/plugin_choice.h"

#include <optional>

#include "app/command_line.h"
#include "plugin/backend_registry.h"
#include "text/file_io.h"
#include "runtime/host.h"
#include "text/text.h"

namespace orvo::app {

namespace {

std::string Trimmed(const std::string& text) {
  constexpr const char* kSpace = " \t\r\n";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::optional<std::string> FromSettingsFile(const std::string& folder) {
  const std::optional<std::string> bytes = text::ReadFileBytes(runtime::JoinPath(folder, kPluginSettingsFile));
  if (!bytes) return std::nullopt;
  std::string name = Trimmed(text::FromMarkedOrAnsi(*bytes));
  if (name.empty()) return std::nullopt;
  return name;
}

}  // namespace

std::string ChoosePlugin(const std::vector<std::string>& args, const std::string& settings_folder) {
  if (auto chosen = CommandLineOption(args, "--plugin")) return *chosen;
  if (auto chosen = FromSettingsFile(settings_folder)) return *chosen;
  return kDefaultPlugin;
}

std::string UnknownPluginText(const std::string& chosen) {
  std::string names;
  for (const std::string& name : plugin::PluginBackendNames()) names += (names.empty() ? "" : "、") + name;
  return "没有名为“" + chosen + "”的自动化后端（可用的有：" + names + "），改用默认的 " +
         kDefaultPlugin + "。";
}

}  // namespace orvo::app
