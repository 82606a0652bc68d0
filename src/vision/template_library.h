#pragma once
// The templates of the picture searches, each bitmap file read once and then shared by every
// thread that searches with it. Names are looked up as the Windows build does (windows_name.h);
// names that lead to one file ("a.bmp", "A.BMP.", ".\\a.bmp") share its template.
//
// Several folders may be given: a name is looked up in the last folder first, so a later folder
// overrides an earlier one (a real template library over generated pictures).
//
// A name that names no readable bitmap gives a null template, which never matches. Such misses
// are remembered too, together with the modification time of the last folder that the lookup
// reached, and of the file itself where one was there but could not be read (half saved); the
// name is looked up again only when one of them changes (a file was added, or saved over), so a
// list with missing names costs one status check per missing name, not a directory scan. Some
// file systems and runtimes keep those times in whole seconds: a time within the last two seconds
// proves nothing yet, so such a miss is looked up again until its folder and file are older.

#include <cstdint>
#include <filesystem>
#include <map>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "vision/template.h"

namespace orvo::vision {

class TemplateLibrary {
 public:
  TemplateLibrary() = default;
  explicit TemplateLibrary(std::string folder) { SetFolders({std::move(folder)}); }

  // UTF-8 folder names; forgets every template read so far.
  void SetFolders(std::vector<std::string> folders);
  void SetFolder(std::string folder) { SetFolders({std::move(folder)}); }
  std::vector<std::string> folders() const;

  // The template of one name (null when missing or empty).
  TemplatePtr Get(std::string_view name);
  // The templates of "a.bmp|b.bmp|…", one entry per name, empty names included.
  std::vector<TemplatePtr> GetList(std::string_view names);

  // Forgets every template read so far (files changed in place are read again).
  void Forget();

 private:
  struct Entry {
    TemplatePtr found;
    std::string file;  // what `found` was read from (see FileKey)
    // For a miss: the folders whose change makes the name worth looking up again.
    std::vector<std::pair<std::filesystem::path, std::filesystem::file_time_type>> watched;
    bool too_recent = false;  // a watched folder changed too shortly before the lookup
  };

  Entry Load(std::string_view name, const std::vector<std::filesystem::path>& folders) const;
  static bool Unchanged(const Entry& miss);
  // Adds a folder or file whose change makes a miss worth looking up again.
  static void Watch(Entry& miss, const std::filesystem::path& path);

  mutable std::shared_mutex mutex_;
  std::vector<std::filesystem::path> folders_;
  std::uint64_t generation_ = 0;  // counts SetFolders/Forget, so a slow read never lands late
  std::map<std::string, Entry, std::less<>> entries_;            // by name as asked for
  std::map<std::string, TemplatePtr> by_file_;                  // by the file a name led to
};

}  // namespace orvo::vision
