#include "vision/dictionary.h"

#include <algorithm>

#include "text/file_io.h"
#include "text/text.h"

namespace orvo::vision {
namespace {

constexpr std::uint32_t kInk = 0xffffffffu;
constexpr std::uint32_t kBackground = 0xff000000u;

std::optional<Glyph> ParseRows(std::string_view rows_text) {
  Glyph glyph;
  for (const std::string& row : text::Split(rows_text, ",")) {
    if (row.empty() || (glyph.width && int(row.size()) != glyph.width)) return std::nullopt;
    glyph.width = int(row.size());
    for (char c : row) {
      if (c != '0' && c != '1') return std::nullopt;
      glyph.ink.push_back(c == '1');
    }
    ++glyph.height;
  }
  if (glyph.height == 0) return std::nullopt;
  return glyph;
}

// The lines of a text whose lines end in LF, CR LF or CR alone, without their ends.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n' && text[i] != '\r') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

}  // namespace

Glyph GlyphFromImage(const Image& image, std::span<const ColorRange> colours) {
  const auto is_ink = [&](int x, int y) {
    return std::any_of(colours.begin(), colours.end(),
                       [&](const ColorRange& c) { return c.contains(image.at(x, y)); });
  };
  int x1 = image.width, y1 = image.height, x2 = -1, y2 = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (is_ink(x, y)) {
        x1 = std::min(x1, x), x2 = std::max(x2, x);
        y1 = std::min(y1, y), y2 = std::max(y2, y);
      }
  Glyph glyph;
  if (x2 < 0) return glyph;
  glyph.width = x2 - x1 + 1;
  glyph.height = y2 - y1 + 1;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) glyph.ink.push_back(is_ink(x, y));
  return glyph;
}

PackedPattern PackPattern(const Glyph& glyph) {
  PackedPattern p;
  if (glyph.width <= 0 || glyph.height <= 0) return p;
  p.width = glyph.width;
  p.height = glyph.height;
  p.pieces = (glyph.width + PackedPattern::kPiece - 1) / PackedPattern::kPiece;
  p.bits.assign(std::size_t(p.pieces) * glyph.height, 0);
  p.row_ink.assign(std::size_t(glyph.height), 0);
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x)
      if (glyph.at(x, y)) {
        p.bits[std::size_t(y) * p.pieces + std::size_t(x / PackedPattern::kPiece)] |=
            std::uint64_t(1) << (x % PackedPattern::kPiece);
        ++p.row_ink[std::size_t(y)];
        ++p.ink;
      }
  const int last = glyph.width - (p.pieces - 1) * PackedPattern::kPiece;
  p.last_mask = (std::uint64_t(1) << last) - 1;
  return p;
}

constexpr const char* kNotUtf8Problem = "the word is not UTF-8";

std::string DictionaryWordProblem(std::string_view word) {
  if (word.empty()) return "a word may not be empty";
  if (word.front() == '#') return "a word may not start with '#'";
  if (word.find('|') != std::string_view::npos) return "a word may not hold '|'";
  if (word.find_first_of("\t\r\n") != std::string_view::npos)
    return "a word may not hold tabs or line ends";
  if (text::FromUtf16(text::ToUtf16(word)) != word) return kNotUtf8Problem;
  return "";
}

std::string FormatDictionaryEntry(std::string_view word, const Glyph& glyph) {
  std::string line(word);
  line += '\t';
  for (int y = 0; y < glyph.height; ++y) {
    if (y) line += ',';
    for (int x = 0; x < glyph.width; ++x) line += glyph.at(x, y) ? '1' : '0';
  }
  return line;
}

std::optional<Dictionary> Dictionary::Parse(std::string_view text, std::string* error) {
  Dictionary dictionary;
  // As editors save it: with or without a byte order mark, lines ended by LF, CR LF or CR alone,
  // spaces or tabs left after the rows.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int number = 0;
  for (std::string line : Lines(text)) {
    ++number;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    std::optional<Glyph> glyph;
    if (tab != std::string::npos && tab > 0) glyph = ParseRows(std::string_view(line).substr(tab + 1));
    if (!glyph) {
      if (error)
        *error = "line " + std::to_string(number) +
                 ": expected <word><TAB><rows of 0 and 1 joined by ','>, all rows equally long";
      return std::nullopt;
    }
    // A word no search can name fails the file, as a malformed line does: a file saved in
    // another encoding would otherwise load and never find anything.
    std::string word = line.substr(0, tab);
    std::string problem = DictionaryWordProblem(word);
    if (problem == kNotUtf8Problem) problem += " (the file must be saved as UTF-8)";
    if (!problem.empty()) {
      if (error) *error = "line " + std::to_string(number) + ": " + problem;
      return std::nullopt;
    }
    dictionary.Add(std::move(word), *glyph);
  }
  return dictionary;
}

std::optional<Dictionary> Dictionary::Load(std::string_view path, std::string* error) {
  const std::optional<std::string> bytes = text::ReadFileBytes(std::string(path));
  if (!bytes) {
    if (error) *error = "cannot read " + std::string(path);
    return std::nullopt;
  }
  std::string local_error;
  auto dictionary = Parse(*bytes, &local_error);
  if (!dictionary && error) *error = std::string(path) + ": " + local_error;
  return dictionary;
}

void Dictionary::Add(std::string word, const Glyph& glyph) {
  if (glyph.width <= 0 || glyph.height <= 0) return;
  Image image(glyph.width, glyph.height);
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x) image.set(x, y, glyph.at(x, y) ? kInk : kBackground);
  Entry& entry = entries_[std::move(word)];
  entry.pictures.push_back(std::make_shared<const Template>(std::move(image), Transparency::kNone));
  entry.packed.push_back(PackPattern(glyph));
}

std::span<const TemplatePtr> Dictionary::Find(std::string_view word) const {
  const auto it = entries_.find(word);
  if (it == entries_.end()) return {};
  return it->second.pictures;
}

std::span<const PackedPattern> Dictionary::Packed(std::string_view word) const {
  const auto it = entries_.find(word);
  if (it == entries_.end()) return {};
  return it->second.packed;
}

}  // namespace orvo::vision
