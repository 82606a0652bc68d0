#pragma once
// The text search's dictionary ("zk.txt"): words and the ink pattern each one shows on screen.
//
// File format (UTF-8 text, with or without a byte order mark, one entry per line; lines end in
// LF, CR LF or CR; spaces and tabs at a line's end are ignored; blank lines and lines starting
// with '#' are skipped):
//
//   <word><TAB><row>,<row>,…,<row>
//
// Each row is a string of '1' (ink) and '0' (background), all rows of an entry the same length;
// the first row is the top one. A word may have several entries (the same text drawn in two
// ways); each is tried. The word is a whole piece of text as the game draws it ("确定"), not one
// character: the search matches the pattern at once, so spacing between characters never has
// to be guessed. A word that is not UTF-8 or holds '|' (which parts the words of one search)
// fails the file, as a malformed line does. Example, a 3 x 4 "1":
//
//   1	010,110,010,111
//
// `orvo-dict` writes an entry from a bitmap of the text (see tools/).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vision/color.h"
#include "vision/image.h"
#include "vision/template.h"

namespace orvo::vision {

// A pattern of ink (true) and background, row-major.
struct Glyph {
  int width = 0;
  int height = 0;
  std::vector<bool> ink;
  bool at(int x, int y) const { return ink[std::size_t(y) * width + x]; }
};

// A pattern as the text search reads it, packed once when its word is added (dictionaries are
// shared read-only between threads): each row in pieces of 56 columns, bit i of a piece being
// column 56 × piece + i, so that the search takes the screen's ink under any piece with one
// unaligned 8-byte read and one shift of less than 8; and the ink of each row.
struct PackedPattern {
  static constexpr int kPiece = 56;
  int width = 0, height = 0;
  int pieces = 0;                   // per row
  std::vector<std::uint64_t> bits;  // height × pieces, the columns past the width clear
  std::uint64_t last_mask = 0;      // the columns of a row's last piece
  std::vector<int> row_ink;         // per row
  int ink = 0;
};

PackedPattern PackPattern(const Glyph& glyph);

// The ink of `image` by `colours` (a pixel is ink when any colour range holds it), cut to the
// smallest rectangle holding all ink; an empty glyph when there is none.
Glyph GlyphFromImage(const Image& image, std::span<const ColorRange> colours);

// Why `word` cannot be an entry of the file that a search then finds, or "" when it can: it is
// empty, holds '|' (which parts the words of one search), a tab or a line end, starts with '#'
// (the line would be a comment), or is not UTF-8.
std::string DictionaryWordProblem(std::string_view word);

// "<word>\t<rows>", without a line end.
std::string FormatDictionaryEntry(std::string_view word, const Glyph& glyph);

class Dictionary {
 public:
  // Reads the file format above; on a malformed line gives nothing and, when `error` is given,
  // says which line and what is wrong.
  static std::optional<Dictionary> Parse(std::string_view text, std::string* error = nullptr);
  static std::optional<Dictionary> Load(std::string_view path, std::string* error = nullptr);

  void Add(std::string word, const Glyph& glyph);
  // The patterns of `word` as templates (ink white, background black, nothing transparent).
  std::span<const TemplatePtr> Find(std::string_view word) const;
  // The same patterns, in the same order, packed for the text search.
  std::span<const PackedPattern> Packed(std::string_view word) const;
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::vector<TemplatePtr> pictures;
    std::vector<PackedPattern> packed;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace orvo::vision
