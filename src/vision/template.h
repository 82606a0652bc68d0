#pragma once
// A picture to search for, analysed once when it is loaded: which colour is transparent and how
// many pixels count. Shared read-only between the threads that search with it.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "vision/color.h"
#include "vision/image.h"

namespace orvo::vision {

namespace detail {
struct TemplateAnalysis;  // what the search works out once per template (template_analysis.h)
struct DeltaLanes;        // what the scan compares with per colour delta (delta_lanes.h)
}

enum class Transparency {
  kCornerColor,  // when the four corner pixels share one colour, that colour is not counted
  kNone,         // every pixel counts (glyphs of the text search)
};

class Template {
 public:
  explicit Template(Image image, Transparency transparency = Transparency::kCornerColor);
  ~Template();
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  const Image& image() const { return image_; }
  int width() const { return image_.width; }
  int height() const { return image_.height; }

  // The transparent colour (0x00RRGGBB), present when the four corners share one colour and at
  // least one pixel differs from it. A picture of one colour only counts every pixel: it finds
  // that colour, where a fully transparent picture would match anything.
  std::optional<std::uint32_t> transparent() const { return transparent_; }
  bool counts(int x, int y) const {
    return !transparent_ || (image_.at(x, y) & 0x00ffffffu) != *transparent_;
  }
  int counted() const { return counted_; }

  const detail::TemplateAnalysis& analysis() const { return *analysis_; }
  // Made on first use for each delta; the last few deltas are kept, except for templates so
  // large that their lanes would take megabytes, and while the lanes kept by all templates
  // together are at their limit (tens of megabytes).
  std::shared_ptr<const detail::DeltaLanes> lanes(ColorDelta delta) const;
  // The bytes of lanes kept by all templates at the moment.
  static std::int64_t KeptLaneBytes();

 private:
  Image image_;
  std::optional<std::uint32_t> transparent_;
  int counted_ = 0;
  std::unique_ptr<const detail::TemplateAnalysis> analysis_;
  mutable std::mutex lanes_mutex_;
  mutable std::vector<std::pair<std::uint32_t, std::shared_ptr<const detail::DeltaLanes>>> lanes_;
  mutable std::size_t next_lanes_ = 0;  // the entry replaced next once all are taken
};

using TemplatePtr = std::shared_ptr<const Template>;

}  // namespace orvo::vision
