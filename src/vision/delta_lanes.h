#pragma once
// Inside the picture search: what the direct scan compares a template's pixels with for one
// colour delta, worked out from the template alone and kept with it (Template::lanes), so that a
// search lays out only what depends on the screen: the order of the pixels and the choice of
// their proofs.
//
// Every bound is repeated over 32 byte lanes: the vector code loads it, since compilers build a
// vector of one repeated byte far more slowly than they load one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "vision/color.h"

namespace orvo::vision {
class Template;
}

namespace orvo::vision::detail {

struct DeltaLanes {
  static constexpr int kByteLanes = 32;
  static constexpr int kPlanes = 6;

  // Per counted pixel in the order of the template's analysis, per plane of the strips (see
  // strip_ranges.h: the minimum of blue, 255 minus its maximum, then green, then red) the bound
  // that the plane's byte must pass to prove the pixel differs; 255 where none can.
  std::vector<std::uint8_t> strip_bounds;
  // Per counted pixel likewise, per channel the lowest and the highest value that match.
  std::vector<std::uint8_t> pixel_bounds;
  // The same bounds as one record of 16 bytes per pixel, for the AVX2 comparison, which repeats
  // them over the lanes itself (see survivors32.h): per channel the lowest value that
  // matches (bytes 0 to 2), then how far above it the highest lies (bytes 3 to 5).
  static constexpr int kRecordBytes = 16;
  std::vector<std::uint8_t> pixel_records;

  // Byte offsets of one pixel's lanes.
  static std::size_t StripAt(std::size_t pixel, int plane) {
    return (pixel * kPlanes + std::size_t(plane)) * kByteLanes;
  }
  static std::size_t PixelAt(std::size_t pixel) { return pixel * kPlanes * kByteLanes; }
  static std::size_t RecordAt(std::size_t pixel) { return pixel * kRecordBytes; }
  // The bound of a pixel of colour `rgb` (0x00RRGGBB) in a plane: what strip_bounds repeats.
  static std::uint8_t StripBound(std::uint32_t rgb, ColorDelta delta, int plane);
};

std::shared_ptr<const DeltaLanes> MakeDeltaLanes(const Template& t, ColorDelta delta);

}  // namespace orvo::vision::detail
