#include "vision/delta_lanes.h"

#include <algorithm>
#include <cstring>

#include "vision/template.h"
#include "vision/template_analysis.h"

namespace orvo::vision::detail {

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
      // The strip's minimum above v + d, or 255 minus its maximum above 255 - (v - d).
      const int strip[2] = {std::min(255, v + d[c]), std::min(255, 255 - (v - d[c]))};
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
