#include "vision/windows_name.h"

#include <string>
#include <vector>

#include "text/utf8_path.h"

namespace orvo::vision {
namespace {

namespace fs = std::filesystem;
using text::PathFromUtf8;
using text::Utf8FromPath;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

std::vector<std::string> Parts(std::string_view name) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < name.size()) {
    while (i < name.size() && IsSeparator(name[i])) ++i;
    const std::size_t start = i;
    while (i < name.size() && !IsSeparator(name[i])) ++i;
    if (i > start) parts.emplace_back(name.substr(start, i - start));
  }
  return parts;
}

// "a.bmp. " -> "a.bmp"; "." and ".." are left alone.
std::string WithoutTrailingDotsAndSpaces(std::string part) {
  if (part == "." || part == "..") return part;
  while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
  return part;
}

// The entry of `folder` called `part`, the exact spelling first, else the first entry (in name
// order, so the answer never depends on the directory's order) that differs only in case.
std::optional<fs::path> FindEntry(const fs::path& folder, const std::string& part) {
  std::error_code error;
  const fs::path exact = folder / PathFromUtf8(part);
  if (fs::exists(exact, error)) return exact;
  const std::string folded = FoldAsciiCase(part);
  std::optional<fs::path> found;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path candidate = it->path();
    if (FoldAsciiCase(Utf8FromPath(candidate.filename())) != folded) continue;
    if (!found || candidate.filename() < found->filename()) found = candidate;
  }
  return found;
}

// The folder above `at`, also where `at` is relative and has no named folder left to drop
// ("." gives "./..", not the current folder).
fs::path Above(const fs::path& at) {
  const fs::path name = at.filename();
  if (name.empty() || name == "." || name == "..") return at / "..";
  const fs::path parent = at.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

std::string FoldAsciiCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return folded;
}

ResolvedName ResolveWindowsName(const fs::path& folder, std::string_view name) {
  ResolvedName result;
  // A folder named with a separator at its end is the same folder; some runtimes cannot even read
  // the times of that spelling.
  fs::path at = folder;
  if (!at.has_filename() && at.has_relative_path()) at = at.parent_path();
  if (HasDrive(name)) {
    at = PathFromUtf8(std::string(name.substr(0, 2)) + "/");
    name.remove_prefix(2);
  } else if (!name.empty() && IsSeparator(name[0])) {
    at = folder.root_path().empty() ? fs::path("/") : folder.root_path();
  }
  std::error_code error;
  if (!fs::is_directory(at, error)) {
    result.deepest_folder = at.parent_path();
    return result;
  }
  const std::vector<std::string> parts = Parts(name);
  if (parts.empty()) {
    result.deepest_folder = at;
    return result;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    result.deepest_folder = at;
    const std::string part = WithoutTrailingDotsAndSpaces(parts[i]);
    if (part.empty()) return result;
    if (part == ".") continue;
    if (part == "..") {
      at = Above(at);
      continue;
    }
    const auto entry = FindEntry(at, part);
    if (!entry) return result;
    const bool last = i + 1 == parts.size();
    if (last) {
      if (fs::is_regular_file(*entry, error)) result.file = *entry;
      return result;
    }
    if (!fs::is_directory(*entry, error)) return result;
    at = *entry;
  }
  result.deepest_folder = at;
  return result;
}

}  // namespace orvo::vision
