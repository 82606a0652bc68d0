#pragma once
// The text search: the region is turned into ink and background by the colour ranges, then the
// dictionary patterns of each word of the list are searched for in list order, as the picture
// search does with templates (every pixel of a pattern counts, ink and background alike; the
// similarity is the fraction that must agree). The result is the index of the first word found
// and the top-left corner of its pattern in the image's coordinates, the first position in
// reading order (rows top to bottom, each left to right); a word without a pattern never matches.

#include <span>
#include <string_view>

#include "vision/color.h"
#include "vision/dictionary.h"
#include "vision/find_result.h"
#include "vision/image.h"

namespace orvo::vision {

// `words` is "a|b|…" (an empty word keeps its index and never matches).
Match FindStr(const Image& image, const Rect& region, const Dictionary& dictionary,
              std::string_view words, std::span<const ColorRange> colours, double similarity);

}  // namespace orvo::vision
