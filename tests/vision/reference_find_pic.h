#pragma once
// The picture search written as plainly as its definition, to check the fast one against.

#include <cstdlib>
#include <span>

#include "vision/find_pic.h"

namespace orvo::vision::testing {

inline bool ReferenceAccepts(const Image& image, int px, int py, const Template& t,
                             ColorDelta delta, double similarity) {
  int matched = 0, counted = 0;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) {
      const std::uint32_t want = t.image().at(x, y), got = image.at(px + x, py + y);
      if (t.transparent() && (want & 0xffffff) == *t.transparent()) continue;
      ++counted;
      const int dr = std::abs(int(want >> 16 & 0xff) - int(got >> 16 & 0xff));
      const int dg = std::abs(int(want >> 8 & 0xff) - int(got >> 8 & 0xff));
      const int db = std::abs(int(want & 0xff) - int(got & 0xff));
      if (dr <= delta.r && dg <= delta.g && db <= delta.b) ++matched;
    }
  }
  return counted > 0 && double(matched) / double(counted) >= similarity;
}

inline Match ReferenceFindPic(const Image& image, Rect region, std::span<const TemplatePtr> list,
                              ColorDelta delta, double similarity, int direction) {
  if (direction < 0 || direction > 3) direction = 0;
  region.x1 = std::max(region.x1, 0);
  region.y1 = std::max(region.y1, 0);
  region.x2 = std::min(region.x2, image.width - 1);
  region.y2 = std::min(region.y2, image.height - 1);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    const Template& t = *list[i];
    const int rows = region.height() - t.height() + 1, cols = region.width() - t.width() + 1;
    for (int r = 0; r < rows; ++r) {
      const int y = (direction == 1 || direction == 3) ? region.y2 - t.height() + 1 - r
                                                       : region.y1 + r;
      for (int c = 0; c < cols; ++c) {
        const int x = (direction == 2 || direction == 3) ? region.x2 - t.width() + 1 - c
                                                         : region.x1 + c;
        if (ReferenceAccepts(image, x, y, t, delta, similarity)) return Match{int(i), x, y};
      }
    }
  }
  return {};
}

}  // namespace orvo::vision::testing
