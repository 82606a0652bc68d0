#include "vision/find_pic.h"

#include <algorithm>
#include <cmath>

namespace orvo::vision {
namespace {

// The positions of the template's top-left corner that keep it inside the region.
struct Positions {
  int x1, y1, x2, y2;
  bool empty() const { return x2 < x1 || y2 < y1; }
};

Rect ClipToImage(const Rect& region, const Image& image) {
  return Rect{std::max(region.x1, 0), std::max(region.y1, 0), std::min(region.x2, image.width - 1),
              std::min(region.y2, image.height - 1)};
}

int CountMismatches(const Image& image, int px, int py, const Template& t, ColorDelta delta,
                    int budget) {
  int mismatches = 0;
  for (int y = 0; y < t.height(); ++y) {
    const std::uint32_t* row = image.row(py + y) + px;
    for (int x = 0; x < t.width(); ++x) {
      if (!t.counts(x, y) || WithinDelta(row[x], t.image().at(x, y), delta)) continue;
      if (++mismatches > budget) return mismatches;
    }
  }
  return mismatches;
}

std::optional<std::pair<int, int>> FindOne(const Image& image, const Positions& p,
                                           const Template& t, ColorDelta delta, int budget,
                                           int direction) {
  const bool bottom_up = direction == 1 || direction == 3;
  const bool right_to_left = direction == 2 || direction == 3;
  for (int i = 0; i <= p.y2 - p.y1; ++i) {
    const int y = bottom_up ? p.y2 - i : p.y1 + i;
    for (int j = 0; j <= p.x2 - p.x1; ++j) {
      const int x = right_to_left ? p.x2 - j : p.x1 + j;
      if (CountMismatches(image, x, y, t, delta, budget) <= budget) return std::pair{x, y};
    }
  }
  return std::nullopt;
}

}  // namespace

int MismatchBudget(int counted, double similarity) {
  if (counted <= 0 || std::isnan(similarity)) return -1;
  const auto accepts = [&](int k) { return double(counted - k) / double(counted) >= similarity; };
  const double estimate = std::clamp((1.0 - similarity) * counted, -1.0, double(counted));
  int k = int(std::floor(estimate));
  while (k < counted && accepts(k + 1)) ++k;
  while (k >= 0 && !accepts(k)) --k;
  return k;
}

Match FindPic(const Image& image, const Rect& region, std::span<const TemplatePtr> templates,
              ColorDelta delta, double similarity, int direction) {
  if (direction < 0 || direction > 3) direction = 0;
  const Rect area = ClipToImage(region, image);
  if (area.empty()) return {};
  for (std::size_t index = 0; index < templates.size(); ++index) {
    const Template* t = templates[index].get();
    if (!t || t->image().empty()) continue;
    const int budget = MismatchBudget(t->counted(), similarity);
    if (budget < 0) continue;
    const Positions positions{area.x1, area.y1, area.x2 - t->width() + 1,
                              area.y2 - t->height() + 1};
    if (positions.empty()) continue;
    if (auto at = FindOne(image, positions, *t, delta, budget, direction))
      return Match{int(index), at->first, at->second};
  }
  return {};
}

}  // namespace orvo::vision
