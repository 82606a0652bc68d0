#pragma once
// A refused run writes nothing: the folders it made for itself (the work folder, the snapshot
// folder) go again when a later step refuses the run.

#include <filesystem>
#include <optional>
#include <string>

namespace orvo::console {

// The topmost folder that making `folder` (UTF-8) would create: the folder itself or a missing
// folder above it; nothing when it is there already.
std::optional<std::filesystem::path> FolderToMake(const std::string& folder);

// Removes, with what it holds, a folder FolderToMake gave before the run made it.
void RemoveMadeFolder(const std::optional<std::filesystem::path>& made);

}  // namespace orvo::console
