#include "app/command_line.h"

namespace orvo::app {

std::optional<std::string> CommandLineOption(const std::vector<std::string>& args,
                                             std::string_view name) {
  std::optional<std::string> value;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == name) {
      if (i + 1 < args.size()) value = args[++i];
    } else if (arg.size() > name.size() && arg.substr(0, name.size()) == name &&
               arg[name.size()] == '=') {
      value = std::string(arg.substr(name.size() + 1));
    }
  }
  return value;
}

}  // namespace orvo::app
