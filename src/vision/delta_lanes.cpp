#include "vision/delta_lanes.h"

#include <algorithm>
#include <cstring>

#include "vision/template.h"
#include "vision/template_analysis.h"

namespace orvo::vision::detail {

std::uint8_t DeltaLanes::StripBound(std::uint32_t rgb, ColorDelta delta, int plane) {
  const int c = plane / 2;
  const int v = int(rgb >> (8 * c) & 255), d = c == 0 ? delta.b : c == 1 ? delta.g : delta.r;
  // The strip's minimum above v + d, or 255 minus its maximum above 255 - (v - d).
  return std::uint8_t(plane % 2 == 0 ? std::min(255, v + d) : std::min(255, 255 - (v - d)));
}

std::shared_ptr<const DeltaLanes> MakeDeltaLanes(const Template& t, ColorDelta delta) {
  auto lanes = std::make_shared<DeltaLanes>();
  const auto& order = t.analysis().order;
  lanes->strip_bounds.resize(DeltaLanes::StripAt(order.size(), 0));
  lanes->pixel_bounds.resize(DeltaLanes::PixelAt(order.size()));
  lanes->pixel_records.resize(DeltaLanes::RecordAt(order.size()));
  const int d[3] = {delta.b, delta.g, delta.r};
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (int c = 0; c < 3; ++c) {
      const int v = int(order[i].rgb >> (8 * c) & 255);
      const int strip[2] = {DeltaLanes::StripBound(order[i].rgb, delta, 2 * c),
                            DeltaLanes::StripBound(order[i].rgb, delta, 2 * c + 1)};
      const int pixel[2] = {std::max(0, v - d[c]), std::min(255, v + d[c])};
      for (int side = 0; side < 2; ++side) {
        std::memset(&lanes->strip_bounds[DeltaLanes::StripAt(i, 2 * c + side)], strip[side],
                    DeltaLanes::kByteLanes);
        std::memset(&lanes->pixel_bounds[DeltaLanes::PixelAt(i) + std::size_t(2 * c + side) * DeltaLanes::kByteLanes],
                    pixel[side], DeltaLanes::kByteLanes);
      }
      std::uint8_t* record = &lanes->pixel_records[DeltaLanes::RecordAt(i)];
      record[c] = std::uint8_t(pixel[0]);
      record[3 + c] = std::uint8_t(pixel[1] - pixel[0]);
    }
  }
  return lanes;
}

}  // namespace orvo::vision::detail
