#include "sim/picture_folder.h"

#include <filesystem>

#include "sim/scene_loader.h"
#include "sim/sprite_art.h"
#include "text/file_io.h"
#include "text/utf8_path.h"
#include "vision/bmp.h"
#include "vision/dictionary.h"
#include "vision/windows_name.h"

namespace orvo::sim {

namespace {

// The ink of a word as the dictionary file has it, or nothing. Throws SceneError for a file
// there that does not read as a dictionary: one saved in another format is the user's, and
// words added to it would never be found.
std::optional<vision::Dictionary> LoadDictionary(const std::string& path) {
  if (!text::PathExists(path)) return std::nullopt;
  std::string error;
  std::optional<vision::Dictionary> dictionary = vision::Dictionary::Load(path, &error);
  if (!dictionary)
    throw SceneError(path + ": not a dictionary the simulation can add its words to (" + error +
                     "); give it a work folder of its own");
  return dictionary;
}

std::optional<vision::Glyph> GlyphInDictionary(const std::string& path, const std::string& word) {
  const std::optional<vision::Dictionary> dictionary = LoadDictionary(path);
  if (!dictionary) return std::nullopt;
  const auto patterns = dictionary->Find(word);
  if (patterns.empty() || !patterns.front()) return std::nullopt;
  const vision::Image& image = patterns.front()->image();
  vision::Glyph glyph;
  glyph.width = image.width;
  glyph.height = image.height;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) glyph.ink.push_back((image.at(x, y) & 0xffffffu) != 0);
  return glyph;
}

// Whether the word went into the file.
bool AddToDictionary(const std::string& path, const std::string& word, const vision::Glyph& glyph) {
  constexpr const char* kHeading =
      "# Words of the simulated desktop's scenes, generated with their pictures.";
  const std::string entry = vision::FormatDictionaryEntry(word, glyph);
  // A new file gets its heading in the same write: each append replaces the file whole.
  return text::AppendLine(path, text::PathExists(path) ? entry : kHeading + ("\n" + entry));
}

}  // namespace

std::string JoinUtf8(const std::string& folder, const std::string& relative) {
  if (folder.empty()) return relative;
  if (folder.back() == '/' || folder.back() == '\\') return folder + relative;
  return folder + "/" + relative;
}

PictureFolder::PictureFolder(std::string folder) : folder_(std::move(folder)) {
  // A dictionary in another format refuses the folder before any picture is written into it.
  if (!folder_.empty()) LoadDictionary(JoinUtf8(folder_, kDictionaryFile));
}

std::string PictureFolder::WriteFailure() const {
  std::lock_guard lock(mutex_);
  return write_failure_;
}

std::string PictureFolder::PathOf(const std::string& name) const {
  std::string relative;
  for (const std::string& part : PicturePathParts(name)) {
    if (!relative.empty()) relative += '/';
    relative += part;
  }
  return JoinUtf8(folder_, relative);
}

std::shared_ptr<const vision::Image> PictureFolder::Picture(const std::string& name) {
  std::lock_guard lock(mutex_);
  if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
  std::shared_ptr<const vision::Image> picture;
  if (!folder_.empty()) {
    const std::string path = PathOf(name);
    // Looked up as the engine looks it up, so a real library named in another letter case wins.
    const vision::ResolvedName present = vision::ResolveWindowsName(text::PathFromUtf8(folder_), name);
    std::optional<vision::Image> real;
    if (present.file) {
      real = vision::ReadBmp(text::Utf8FromPath(*present.file));
    }
    if (real) {
      picture = std::make_shared<const vision::Image>(std::move(*real));
    } else {
      auto generated = std::make_shared<const vision::Image>(GeneratePicture(name));
      // Written only where there is no file: a supplied picture that cannot be read stays as it
      // is, and the scene shows the generated one.
      if (!present.file) {
        std::error_code ignored;
        std::filesystem::create_directories(text::PathFromUtf8(path).parent_path(), ignored);
        if (!vision::WriteBmp(*generated, path) && write_failure_.empty()) write_failure_ = path;
      }
      picture = generated;
    }
  } else {
    picture = std::make_shared<const vision::Image>(GeneratePicture(name));
  }
  pictures_[name] = picture;
  return picture;
}

}  // namespace orvo::sim

namespace orvo::sim {

std::shared_ptr<const vision::Image> PictureFolder::Text(const std::string& word,
                                                         std::uint32_t colour) {
  std::lock_guard lock(mutex_);
  auto& entry = texts_[{word, colour}];
  if (entry) return entry;
  std::optional<vision::Glyph> glyph;
  if (!folder_.empty()) {
    const std::string dictionary = JoinUtf8(folder_, kDictionaryFile);
    glyph = GlyphInDictionary(dictionary, word);
    if (!glyph) {
      glyph = GenerateGlyph(word);
      std::error_code ignored;
      std::filesystem::create_directories(text::PathFromUtf8(folder_), ignored);
      if (!AddToDictionary(dictionary, word, *glyph) && write_failure_.empty())
        write_failure_ = dictionary;
    }
  } else {
    glyph = GenerateGlyph(word);
  }
  vision::Image image(glyph->width, glyph->height);
  for (int y = 0; y < glyph->height; ++y)
    for (int x = 0; x < glyph->width; ++x)
      image.set(x, y, glyph->at(x, y) ? 0xff000000u | (colour & 0xffffffu) : 0u);
  entry = std::make_shared<const vision::Image>(std::move(image));
  return entry;
}

}  // namespace orvo::sim
