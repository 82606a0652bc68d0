#pragma once
// Opening a file by name the way the Windows build does, on every platform, so that the scripts'
// picture names behave the same in the simulator and in tests:
// - a name is relative to a folder unless it starts with a separator or a drive ("C:");
// - any run of backslashes or slashes separates two folders (the scripts write "a\\\\b.bmp");
// - letter case does not matter; only ASCII letters are folded (names that differ only in the
//   case of other letters, rare in practice, are told apart);
// - trailing dots and spaces of every part are ignored ("大将脑袋2.bmp." opens "大将脑袋2.bmp");
// - "." and ".." step as usual.

#include <filesystem>
#include <optional>
#include <string_view>

namespace orvo::vision {

struct ResolvedName {
  std::optional<std::filesystem::path> file;  // the regular file named, when it exists
  std::filesystem::path deepest_folder;       // the last existing folder reached on the way
};

ResolvedName ResolveWindowsName(const std::filesystem::path& folder, std::string_view name);

// Lower-cases ASCII letters only.
std::string FoldAsciiCase(std::string_view text);

}  // namespace orvo::vision
