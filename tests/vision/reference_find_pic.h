#pragma once
// The picture search written as plainly as its definition, to check the fast one against.

#include <cstdlib>
#include <optional>
#include <span>

#include "vision/find_pic.h"

namespace orvo::vision::testing {

// Pictures of the picture search are transparent in their corner colour, when the four corners
// share one colour and some pixel differs from it; the text search's glyphs never are. Worked
// out here again, so that a fault of the template's own analysis shows.
enum class Corners { kTransparent, kCounted };

inline std::optional<std::uint32_t> ReferenceTransparent(const Image& picture, Corners corners) {
  if (corners == Corners::kCounted) return std::nullopt;
  const auto rgb = [&](int x, int y) { return picture.at(x, y) & 0xffffffu; };
  const int right = picture.width - 1, bottom = picture.height - 1;
  const std::uint32_t corner = rgb(0, 0);
  if (rgb(right, 0) != corner || rgb(0, bottom) != corner || rgb(right, bottom) != corner)
    return std::nullopt;
  for (int y = 0; y <= bottom; ++y)
    for (int x = 0; x <= right; ++x)
      if (rgb(x, y) != corner) return corner;
  return std::nullopt;
}

inline bool ReferenceAccepts(const Image& image, int px, int py, const Template& t,
                             ColorDelta delta, double similarity, Corners corners) {
  const std::optional<std::uint32_t> transparent = ReferenceTransparent(t.image(), corners);
  int matched = 0, counted = 0;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) {
      const std::uint32_t want = t.image().at(x, y), got = image.at(px + x, py + y);
      if (transparent && (want & 0xffffff) == *transparent) continue;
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
                              ColorDelta delta, double similarity, int direction,
                              Corners corners = Corners::kTransparent) {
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
        if (ReferenceAccepts(image, x, y, t, delta, similarity, corners))
          return Match{int(i), x, y};
      }
    }
  }
  return {};
}

}  // namespace orvo::vision::testing
