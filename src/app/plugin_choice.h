#pragma once
// Which automation backend a front end runs on: the command line's --plugin option, else the
// settings file 引擎.ini (beside the other settings files, in the start directory), else the
// default "dm", the outside component.

#include <string>
#include <vector>

namespace orvo::app {

inline constexpr const char* kPluginSettingsFile = "引擎.ini";
inline constexpr const char* kDefaultPlugin = "dm";
inline constexpr const char* kOwnEnginePlugin = "engine";

// `args` are the command-line arguments after the program name, UTF-8; "--plugin NAME" and
// "--plugin=NAME" both work, and the last one wins. The settings file holds the name as ANSI
// text; spaces and line ends around it are ignored, and an empty file counts as absent.
std::string ChoosePlugin(const std::vector<std::string>& args, const std::string& settings_folder);

// What the operator is told when the chosen name is no backend of this build: the names there
// are, and that the default is used.
std::string UnknownPluginText(const std::string& chosen);

}  // namespace orvo::app
