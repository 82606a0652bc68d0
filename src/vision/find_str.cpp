#include "vision/find_str.h"

#include <algorithm>

#include "text/text.h"
#include "vision/find_pic.h"

namespace orvo::vision {
namespace {

constexpr std::uint32_t kInk = 0xffffffffu;
constexpr std::uint32_t kBackground = 0xff000000u;

Image InkOf(const Image& image, const Rect& area, std::span<const ColorRange> colours) {
  Image ink(area.width(), area.height());
  for (int y = 0; y < ink.height; ++y) {
    const std::uint32_t* source = image.row(area.y1 + y) + area.x1;
    std::uint32_t* target = ink.row(y);
    for (int x = 0; x < ink.width; ++x) {
      const bool inked = std::any_of(colours.begin(), colours.end(),
                                     [&](const ColorRange& c) { return c.contains(source[x]); });
      target[x] = inked ? kInk : kBackground;
    }
  }
  return ink;
}

bool ReadsEarlier(const Match& a, const Match& b) {
  return a.y < b.y || (a.y == b.y && a.x < b.x);
}

}  // namespace

Match FindStr(const Image& image, const Rect& region, const Dictionary& dictionary,
              std::string_view words, std::span<const ColorRange> colours, double similarity) {
  const Rect area{std::max(region.x1, 0), std::max(region.y1, 0),
                  std::min(region.x2, image.width - 1), std::min(region.y2, image.height - 1)};
  if (area.empty() || colours.empty()) return {};
  const Image ink = InkOf(image, area, colours);
  const Rect whole{0, 0, ink.width - 1, ink.height - 1};
  const std::vector<std::string> list = text::Split(words, "|");
  for (std::size_t index = 0; index < list.size(); ++index) {
    Match best;
    for (const TemplatePtr& pattern : dictionary.Find(list[index])) {
      const Match m = FindPic(ink, whole, std::span(&pattern, 1), ColorDelta{}, similarity, 0);
      if (m.found() && (!best.found() || ReadsEarlier(m, best))) best = m;
    }
    if (best.found()) return Match{int(index), best.x + area.x1, best.y + area.y1};
  }
  return {};
}

}  // namespace orvo::vision
