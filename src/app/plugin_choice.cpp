#include "app/plugin_choice.h"

#include <optional>
#include <string_view>

#include "app/file_io.h"
#include "app/host.h"
#include "text/text.h"

namespace orvo::app {

namespace {

constexpr std::string_view kOption = "--plugin";

std::optional<std::string> FromCommandLine(const std::vector<std::string>& args) {
  std::optional<std::string> chosen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == kOption && i + 1 < args.size()) {
      chosen = args[++i];
    } else if (arg.size() > kOption.size() && arg.compare(0, kOption.size(), kOption) == 0 &&
               arg[kOption.size()] == '=') {
      chosen = arg.substr(kOption.size() + 1);
    }
  }
  return chosen;
}

std::string Trimmed(const std::string& text) {
  constexpr const char* kSpace = " \t\r\n";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::optional<std::string> FromSettingsFile(const std::string& folder) {
  const std::optional<std::string> bytes = ReadFileBytes(JoinPath(folder, kPluginSettingsFile));
  if (!bytes) return std::nullopt;
  std::string name = Trimmed(text::FromAnsi(*bytes));
  if (name.empty()) return std::nullopt;
  return name;
}

}  // namespace

std::string ChoosePlugin(const std::vector<std::string>& args, const std::string& settings_folder) {
  if (auto chosen = FromCommandLine(args)) return *chosen;
  if (auto chosen = FromSettingsFile(settings_folder)) return *chosen;
  return kDefaultPlugin;
}

}  // namespace orvo::app
