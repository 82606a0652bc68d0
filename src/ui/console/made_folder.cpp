#include "ui/console/made_folder.h"

#include "text/utf8_path.h"

namespace orvo::console {

std::optional<std::filesystem::path> FolderToMake(const std::string& folder) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(text::PathFromUtf8(folder), error);
  if (error) return std::nullopt;
  std::optional<std::filesystem::path> top;
  for (; !path.empty() && !std::filesystem::exists(path, error); path = path.parent_path()) {
    if (error || path == path.parent_path()) break;
    top = path;
  }
  return top;
}

void RemoveMadeFolder(const std::optional<std::filesystem::path>& made) {
  if (!made) return;
  std::error_code ignored;
  std::filesystem::remove_all(*made, ignored);
}

}  // namespace orvo::console
