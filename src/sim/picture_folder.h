#pragma once
// The picture folder of a simulated desktop: the bitmaps its scenes draw, kept in memory and
// written as .bmp files under the template names (backslash folders become real folders), so
// that the engine's searches load exactly the pixels the screens are rendered from. A file
// already in the folder (a real template library) wins over a generated picture.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "vision/image.h"

namespace orvo::sim {

class PictureFolder {
 public:
  // `folder` empty: pictures are generated in memory and nothing is written. Throws SceneError
  // when the folder's "zk.txt" is there but does not read as a dictionary, before anything is
  // written.
  explicit PictureFolder(std::string folder);

  const std::string& folder() const { return folder_; }

  // The bitmap of a template name: the file when the folder has it, else a generated picture,
  // which is written into the folder. Loaded once.
  std::shared_ptr<const vision::Image> Picture(const std::string& name);

  // The picture of a word drawn in `colour` (0xRRGGBB): ink opaque, the rest transparent
  // (alpha 0). The ink pattern is the folder's dictionary entry for the word when "zk.txt" has
  // one, else a generated pattern, which is added to "zk.txt". Made once per word and colour.
  // Throws SceneError when "zk.txt" is there but does not read as a dictionary (it is kept).
  std::shared_ptr<const vision::Image> Text(const std::string& word, std::uint32_t colour);

  // Where a template name's file lives in the folder (UTF-8).
  std::string PathOf(const std::string& name) const;

  // The first file that could not be written ("" when every write went through): the engine's
  // searches would never find what that file should hold.
  std::string WriteFailure() const;

 private:
  std::string folder_;
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const vision::Image>> pictures_;
  std::map<std::pair<std::string, std::uint32_t>, std::shared_ptr<const vision::Image>> texts_;
  std::string write_failure_;  // under mutex_
};

inline constexpr const char* kDictionaryFile = "zk.txt";

// A UTF-8 path as the file system wants it (on Windows, not the ANSI code page).
std::string JoinUtf8(const std::string& folder, const std::string& relative);

}  // namespace orvo::sim
