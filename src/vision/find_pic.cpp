#include "vision/find_pic.h"

#include <algorithm>
#include <cmath>

#include "vision/exact_pass.h"
#include "vision/find_pic_scan.h"

namespace orvo::vision {
namespace {

using detail::Position;
using detail::PositionRange;

Rect ClipToImage(const Rect& region, const Image& image) {
  return Rect{std::max(region.x1, 0), std::max(region.y1, 0), std::min(region.x2, image.width - 1),
              std::min(region.y2, image.height - 1)};
}

PositionRange PositionsIn(const Rect& area, const Template& t) {
  return PositionRange{area.x1, area.y1, area.x2 - t.width() + 1, area.y2 - t.height() + 1};
}

// A template that came earlier in the list failed already (the scripts' lists repeat names).
bool SeenBefore(std::span<const TemplatePtr> templates, std::size_t index) {
  for (std::size_t i = 0; i < index; ++i)
    if (templates[i] == templates[index]) return true;
  return false;
}

// The ranges cost about two copies of the area; below a few thousand positions a plain scan
// is over before they would be ready.
bool WorthRanges(const PositionRange& positions) {
  return std::int64_t(positions.x2 - positions.x1 + 1) * (positions.y2 - positions.y1 + 1) >= 4096;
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
  // Exact colours: one pass over the region for the whole list.
  if (delta.zero())
    return detail::SearchExactList(image, area, *detail::ExactListPlanFor(templates, similarity),
                                   direction);
  std::vector<detail::ScanEntry> entries;
  bool worth_ranges = false;
  for (std::size_t index = 0; index < templates.size(); ++index) {
    const Template* t = templates[index].get();
    if (!t || t->image().empty() || SeenBefore(templates, index)) continue;
    const PositionRange positions = PositionsIn(area, *t);
    const int budget = MismatchBudget(t->counted(), similarity);
    if (budget < 0 || positions.empty()) continue;
    entries.push_back({t, int(index), budget, positions});
    worth_ranges = worth_ranges || WorthRanges(positions);
  }
  if (entries.empty()) return {};
  return detail::ScanList(image, entries, delta, direction, worth_ranges ? &area : nullptr);
}

}  // namespace orvo::vision
