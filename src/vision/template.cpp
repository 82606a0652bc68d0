#include "vision/template.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "vision/color.h"
#include "vision/delta_lanes.h"
#include "vision/template_analysis.h"
#include "vision/tile_ranges.h"
#include "vision/window_ranges.h"

namespace orvo::vision {
namespace {

std::optional<std::uint32_t> CornerColor(const Image& image) {
  if (image.empty()) return std::nullopt;
  const std::uint32_t corner = Rgb(image.at(0, 0));
  const int right = image.width - 1, bottom = image.height - 1;
  if (Rgb(image.at(right, 0)) != corner || Rgb(image.at(0, bottom)) != corner ||
      Rgb(image.at(right, bottom)) != corner)
    return std::nullopt;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (Rgb(image.at(x, y)) != corner) return corner;
  return std::nullopt;  // one colour only: nothing would be left to compare
}

// Spreads pixels of equal rank over the template: a coarse-to-fine order (every 4th row and
// column first, then every 2nd, then the rest), a fixed shuffle that costs nothing per search.
int SpreadRank(int x, int y) {
  const auto level = [](int v) { return v % 4 == 0 ? 0 : v % 2 == 0 ? 1 : 2; };
  return std::max(level(x), level(y));
}

std::vector<detail::Cell> Cells(const Template& t) {
  constexpr int side = detail::kCellSide;
  std::vector<detail::Cell> cells;
  for (int y0 = 0; y0 + side <= t.height(); y0 += side) {
    for (int x0 = 0; x0 + side <= t.width(); x0 += side) {
      detail::Cell cell{x0, y0, 0, 0x00ffffffu, 0};
      for (int y = y0; y < y0 + side; ++y)
        for (int x = x0; x < x0 + side; ++x) {
          if (!t.counts(x, y)) continue;
          ++cell.counted;
          const std::uint32_t p = Rgb(t.image().at(x, y));
          std::uint32_t low = 0, high = 0;
          for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t v = p >> shift & 255;
            low |= std::min(v, cell.low >> shift & 255) << shift;
            high |= std::max(v, cell.high >> shift & 255) << shift;
          }
          cell.low = low, cell.high = high;
        }
      if (cell.counted > 0) cells.push_back(cell);
    }
  }
  const auto spread = [](const detail::Cell& c) {
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8) sum += int(c.high >> shift & 255) - int(c.low >> shift & 255);
    return sum;
  };
  std::stable_sort(cells.begin(), cells.end(), [&](const detail::Cell& a, const detail::Cell& b) {
    const int sa = spread(a), sb = spread(b);
    return sa != sb ? sa < sb : a.counted > b.counted;
  });
  return cells;
}

// The pixels of each 8 x 8 cell in groups whose channels spread at most kSpread, at most
// kMostGroups a cell (further colours join the group they widen least).
std::vector<detail::Group> Groups(const Template& t) {
  constexpr int side = detail::kTileSide;
  constexpr int kSpread = 24;
  constexpr std::size_t kMostGroups = 4;
  const auto channel = [](std::uint32_t p, int c) { return int(p >> (8 * c) & 255); };
  const auto widened = [&](const detail::Group& g, std::uint32_t p) {
    int widest = 0;
    for (int c = 0; c < 3; ++c)
      widest = std::max(widest, std::max(channel(g.high, c), channel(p, c)) -
                                    std::min(channel(g.low, c), channel(p, c)));
    return widest;
  };
  std::vector<detail::Group> groups;
  for (int cy = 0; cy * side < t.height(); ++cy)
    for (int cx = 0; cx * side < t.width(); ++cx) {
      std::vector<std::uint32_t> colours;
      for (int y = cy * side; y < std::min(t.height(), cy * side + side); ++y)
        for (int x = cx * side; x < std::min(t.width(), cx * side + side); ++x)
          if (t.counts(x, y)) colours.push_back(Rgb(t.image().at(x, y)));
      std::sort(colours.begin(), colours.end(), [&](std::uint32_t a, std::uint32_t b) {
        return channel(a, 0) + channel(a, 1) + channel(a, 2) < channel(b, 0) + channel(b, 1) + channel(b, 2);
      });
      std::vector<detail::Group> cell;
      for (std::uint32_t p : colours) {
        detail::Group* best = nullptr;
        for (detail::Group& g : cell)
          if (!best || widened(g, p) < widened(*best, p)) best = &g;
        if (!best || (widened(*best, p) > kSpread && cell.size() < kMostGroups)) {
          cell.push_back({cx, cy, 0, p, p});
          best = &cell.back();
        }
        ++best->counted;
        std::uint32_t low = 0, high = 0;
        for (int c = 0; c < 3; ++c) {
          low |= std::uint32_t(std::min(channel(best->low, c), channel(p, c))) << (8 * c);
          high |= std::uint32_t(std::max(channel(best->high, c), channel(p, c))) << (8 * c);
        }
        best->low = low, best->high = high;
      }
      groups.insert(groups.end(), cell.begin(), cell.end());
    }
  return groups;
}

std::unique_ptr<detail::TemplateAnalysis> Analyse(const Template& t) {
  auto analysis = std::make_unique<detail::TemplateAnalysis>();
  const Image& image = t.image();
  std::unordered_map<std::uint32_t, int> count;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) ++count[Rgb(image.at(x, y))];
  for (int y = 0; y < image.height; ++y) {
    int run_start = -1;
    for (int x = 0; x <= image.width; ++x) {
      const bool counted = x < image.width && t.counts(x, y);
      if (x < image.width) analysis->color_count.push_back(count[Rgb(image.at(x, y))]);
      if (counted) {
        analysis->order.push_back({x, y, Rgb(image.at(x, y))});
        if (run_start < 0) run_start = x;
      } else if (run_start >= 0) {
        analysis->segments.push_back({y, run_start, x - run_start});
        run_start = -1;
      }
    }
  }
  analysis->cells = Cells(t);
  analysis->groups = Groups(t);
  std::stable_sort(analysis->order.begin(), analysis->order.end(),
                   [&](const detail::PixelTest& a, const detail::PixelTest& b) {
                     const int ca = count[a.rgb], cb = count[b.rgb];
                     if (ca != cb) return ca < cb;
                     return SpreadRank(a.dx, a.dy) < SpreadRank(b.dx, b.dy);
                   });
  return analysis;
}

}  // namespace

Template::Template(Image image, Transparency transparency) : image_(std::move(image)) {
  if (transparency == Transparency::kCornerColor) transparent_ = CornerColor(image_);
  for (int y = 0; y < image_.height; ++y)
    for (int x = 0; x < image_.width; ++x) counted_ += counts(x, y) ? 1 : 0;
  analysis_ = Analyse(*this);
}

namespace {

// The lanes kept by all templates together stay under this (a process of the 32-bit build loads
// hundreds of pictures); past it a search makes its own, as for a template too large to keep.
constexpr std::int64_t kMostKeptLaneBytes = std::int64_t(48) << 20;
std::atomic<std::int64_t> kept_lane_bytes{0};

std::int64_t LaneBytes(const detail::DeltaLanes& lanes) {
  return std::int64_t(lanes.strip_bounds.size() + lanes.pixel_bounds.size() + lanes.pixel_records.size());
}

}  // namespace

Template::~Template() {
  for (const auto& [key, lanes] : lanes_) kept_lane_bytes -= LaneBytes(*lanes);
}

std::int64_t Template::KeptLaneBytes() { return kept_lane_bytes.load(); }

std::shared_ptr<const detail::DeltaLanes> Template::lanes(ColorDelta delta) const {
  constexpr std::size_t kKept = 4;          // scripts use one or two deltas
  constexpr int kMostKeptPixels = 16384;    // 384 bytes a pixel and delta
  if (counted_ > kMostKeptPixels) return detail::MakeDeltaLanes(*this, delta);
  const std::uint32_t key = std::uint32_t(delta.r) << 16 | std::uint32_t(delta.g) << 8 | delta.b;
  const std::lock_guard lock(lanes_mutex_);
  for (const auto& [k, lanes] : lanes_)
    if (k == key) return lanes;
  auto made = detail::MakeDeltaLanes(*this, delta);
  const std::int64_t bytes = LaneBytes(*made);
  const std::int64_t replaced = lanes_.size() < kKept ? 0 : LaneBytes(*lanes_[next_lanes_].second);
  // Taken from the budget before it is known to fit, so that threads keeping lanes at once never
  // pass it together.
  if (kept_lane_bytes.fetch_add(bytes - replaced) + bytes - replaced > kMostKeptLaneBytes) {
    kept_lane_bytes -= bytes - replaced;
    return made;
  }
  if (lanes_.size() < kKept) {
    lanes_.push_back({key, made});
  } else {
    lanes_[next_lanes_] = {key, made};
    next_lanes_ = (next_lanes_ + 1) % kKept;
  }
  return made;
}

}  // namespace orvo::vision
