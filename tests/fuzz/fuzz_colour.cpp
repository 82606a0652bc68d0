// Colour texts on any text: deltas "RRGGBB" and text-search colours "RRGGBB-DRDGDB|…".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vision/color.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvo::vision;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto delta = ParseColorDelta(text); delta && text.size() != 6) std::abort();
  if (const auto ranges = ParseColorRanges(text)) {
    if (ranges->empty()) std::abort();
    for (const ColorRange& range : *ranges) {
      if (range.color > kRgbMask || !range.contains(range.color)) std::abort();
    }
  }
  return 0;
}
