#include "vision/template_library.h"

#include <chrono>
#include <mutex>

#include "text/text.h"
#include "vision/bmp.h"
#include "text/utf8_path.h"
#include "vision/windows_name.h"

namespace orvo::vision {

namespace fs = std::filesystem;
using text::PathFromUtf8;
using text::Utf8FromPath;

namespace {

// The file a name led to, the same for every spelling of it: on Windows the exact spelling that
// a lookup tries first names the file in any letter case.
std::string FileKey(const fs::path& file) {
  std::string key = Utf8FromPath(file.lexically_normal());
#ifdef _WIN32
  key = FoldAsciiCase(key);
#endif
  return key;
}

}  // namespace

void TemplateLibrary::SetFolders(std::vector<std::string> folders) {
  std::unique_lock lock(mutex_);
  folders_.clear();
  for (const std::string& folder : folders) folders_.push_back(PathFromUtf8(folder));
  entries_.clear();
  by_file_.clear();
  ++generation_;
}

std::vector<std::string> TemplateLibrary::folders() const {
  std::shared_lock lock(mutex_);
  std::vector<std::string> names;
  for (const fs::path& folder : folders_) names.push_back(Utf8FromPath(folder));
  return names;
}

void TemplateLibrary::Forget() {
  std::unique_lock lock(mutex_);
  entries_.clear();
  by_file_.clear();
  ++generation_;
}

TemplatePtr TemplateLibrary::Get(std::string_view name) {
  if (name.empty()) return nullptr;
  std::vector<fs::path> folders;
  std::uint64_t generation;
  {
    std::shared_lock lock(mutex_);
    const auto it = entries_.find(name);
    if (it != entries_.end() && (it->second.found || Unchanged(it->second))) return it->second.found;
    folders = folders_;
    generation = generation_;
  }
  // Read outside the lock so that other searches go on; two threads reading the same new file
  // at once both get a good template and one of them is kept.
  Entry entry = Load(name, folders);
  std::unique_lock lock(mutex_);
  if (generation != generation_) return entry.found;
  // Another spelling of the same file, read meanwhile by another thread, keeps its template.
  if (entry.found) entry.found = by_file_.try_emplace(entry.file, entry.found).first->second;
  auto [it, added] = entries_.try_emplace(std::string(name), entry);
  if (!added && !it->second.found) it->second = std::move(entry);
  return it->second.found;
}

std::vector<TemplatePtr> TemplateLibrary::GetList(std::string_view names) {
  std::vector<TemplatePtr> list;
  for (const std::string& name : text::Split(names, "|")) list.push_back(Get(name));
  return list;
}

TemplateLibrary::Entry TemplateLibrary::Load(std::string_view name,
                                            const std::vector<fs::path>& folders) const {
  Entry entry;
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    const ResolvedName resolved = ResolveWindowsName(*folder, name);
    if (resolved.file) {
      entry.file = FileKey(*resolved.file);
      {
        std::shared_lock lock(mutex_);
        if (const auto known = by_file_.find(entry.file); known != by_file_.end()) {
          entry.found = known->second;
          entry.watched.clear();
          return entry;
        }
      }
      if (auto image = ReadBmp(Utf8FromPath(*resolved.file)); image && !image->empty()) {
        entry.found = std::make_shared<const Template>(std::move(*image));
        entry.watched.clear();
        return entry;
      }
    }
    Watch(entry, resolved.deepest_folder);
    // A file that is there but cannot be read may be half saved: saving over it in place
    // changes the file's time, not its folder's.
    if (resolved.file) Watch(entry, *resolved.file);
  }
  return entry;
}

void TemplateLibrary::Watch(Entry& miss, const fs::path& path) {
  std::error_code error;
  const auto time = fs::last_write_time(path, error);
  miss.watched.emplace_back(path, error ? fs::file_time_type{} : time);
  // A time that cannot be read proves nothing either.
  if (error || time > fs::file_time_type::clock::now() - std::chrono::seconds(2))
    miss.too_recent = true;
}

bool TemplateLibrary::Unchanged(const Entry& miss) {
  if (miss.too_recent) return false;
  for (const auto& [folder, time] : miss.watched) {
    std::error_code error;
    const auto now = fs::last_write_time(folder, error);
    if ((error ? fs::file_time_type{} : now) != time) return false;
  }
  return true;
}

}  // namespace orvo::vision
