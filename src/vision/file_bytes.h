#pragma once
// Whole-file reads and writes under UTF-8 names, the same on every platform (on Windows the name
// goes to the wide file calls, so Chinese picture names work whatever the code page).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/utf8_path.h"

namespace orvo::vision {

using text::PathFromUtf8;
using text::Utf8FromPath;

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path);
bool WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace orvo::vision
