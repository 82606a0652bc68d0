#pragma once
// Options of the front ends' command lines that the core reads itself (--plugin, --trace).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::app {

// The value of option `name` (e.g. "--trace") in `args`, the arguments after the program name:
// "NAME VALUE" and "NAME=VALUE" both work, and the last one wins. A NAME without a value after
// it counts as absent.
std::optional<std::string> CommandLineOption(const std::vector<std::string>& args,
                                             std::string_view name);

}  // namespace orvo::app
