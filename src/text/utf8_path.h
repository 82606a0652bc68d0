#pragma once
// File names are UTF-8 inside Orvo. These turn them into filesystem paths and back without any
// code page in between (on Windows the path then reaches the wide file calls, so Chinese names
// work whatever the ANSI code page).

#include <filesystem>
#include <string>
#include <string_view>

namespace orvo::text {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace orvo::text
