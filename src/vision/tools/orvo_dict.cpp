// orvo-dict: makes a dictionary entry ("zk.txt", format in vision/dictionary.h) from a bitmap
// of a word as the game draws it.
//
//   orvo-dict WORD BITMAP.bmp COLOURS [--region X1,Y1,X2,Y2] [--append DICTIONARY]
//
// The pixels of BITMAP (or of the region of it) within COLOURS ("RRGGBB-DRDGDB|…") are the ink;
// the entry is cut to the ink. Without --append the entry is printed; with it, the entry is
// added at the end of the dictionary file (created when missing).

#include <cstdio>
#include <string>
#include <vector>

#include "text/command_line.h"
#include "text/file_io.h"
#include "text/text.h"
#include "text/utf8_path.h"
#include "vision/bmp.h"
#include "vision/color.h"
#include "vision/dictionary.h"

namespace {

using namespace orvo;

int Usage(const char* problem) {
  std::fprintf(stderr,
               "orvo-dict: %s\n"
               "usage: orvo-dict WORD BITMAP.bmp COLOURS [--region X1,Y1,X2,Y2] [--append FILE]\n",
               problem);
  return 2;
}

std::optional<vision::Rect> ParseRegion(const std::string& text) {
  const std::vector<std::string> parts = text::Split(text, ",");
  if (parts.size() != 4) return std::nullopt;
  int v[4];
  for (int i = 0; i < 4; ++i) {
    try {
      std::size_t used = 0;
      v[i] = std::stoi(parts[i], &used);
      if (used != parts[i].size()) return std::nullopt;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return vision::Rect{v[0], v[1], v[2], v[3]};
}

vision::Image Crop(const vision::Image& image, const vision::Rect& r) {
  vision::Image out(r.width(), r.height());
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.set(x, y, image.at(r.x1 + x, r.y1 + y));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = text::Utf8Arguments(argc, argv);
  std::vector<std::string> positional;
  std::string region_text, append;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if ((arg == "--region" || arg == "--append") && i + 1 < arguments.size()) {
      (arg == "--region" ? region_text : append) = arguments[++i];
    } else if (arg.starts_with("--")) {
      return Usage(("unknown option " + arg).c_str());
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 3) return Usage("expected WORD, BITMAP and COLOURS");
  const std::string& word = positional[0];
  if (const std::string problem = vision::DictionaryWordProblem(word); !problem.empty())
    return Usage(problem.c_str());
  auto image = vision::ReadBmp(positional[1]);
  if (!image) return Usage(("cannot read the bitmap " + positional[1]).c_str());
  const auto colours = vision::ParseColorRanges(positional[2]);
  if (!colours) return Usage("COLOURS must be RRGGBB-DRDGDB joined by '|'");
  if (!region_text.empty()) {
    const auto region = ParseRegion(region_text);
    if (!region || region->x1 < 0 || region->y1 < 0 || region->empty() ||
        region->x2 >= image->width || region->y2 >= image->height)
      return Usage("the region must be X1,Y1,X2,Y2 inside the bitmap");
    *image = Crop(*image, *region);
  }
  const vision::Glyph glyph = vision::GlyphFromImage(*image, *colours);
  if (glyph.width == 0) return Usage("no pixel of the bitmap has one of the colours");
  const std::string line = vision::FormatDictionaryEntry(word, glyph);
  if (append.empty()) {
    std::printf("%s\n", line.c_str());
    return 0;
  }
  if (!text::AppendLine(append, line)) return Usage(("cannot write " + append).c_str());
  return 0;
}
