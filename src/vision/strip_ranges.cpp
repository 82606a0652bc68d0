#include "vision/strip_ranges.h"

#include <algorithm>
#include <cstring>

#include "vision/lanes.h"

namespace orvo::vision::detail {
namespace {

// row[x] = min(row[x], below[x]) for `count` bytes, 16 at a time (the padding takes the rest).
void MinInto(std::uint8_t* row, const std::uint8_t* below, std::ptrdiff_t count) {
  for (std::ptrdiff_t x = 0; x < count; x += 16) {
    U8x16 a, b;
    std::memcpy(&a, row + x, 16);
    std::memcpy(&b, below + x, 16);
    a = b < a ? b : a;
    std::memcpy(row + x, &a, 16);
  }
}

// One row of pixels into planes of blue, green and red, and of 255 minus each: the strips'
// planes one row high.
void Deinterleave(const std::uint32_t* row, int width, std::ptrdiff_t at, std::uint8_t* const* planes) {
  std::uint8_t* b = planes[0] + at;
  std::uint8_t* nb = planes[1] + at;
  std::uint8_t* g = planes[2] + at;
  std::uint8_t* ng = planes[3] + at;
  std::uint8_t* r = planes[4] + at;
  std::uint8_t* nr = planes[5] + at;
  for (int x = 0; x < width; ++x) {
    const std::uint32_t p = row[x];
    b[x] = std::uint8_t(p);
    nb[x] = std::uint8_t(~p);
    g[x] = std::uint8_t(p >> 8);
    ng[x] = std::uint8_t(~p >> 8);
    r[x] = std::uint8_t(p >> 16);
    nr[x] = std::uint8_t(~p >> 16);
  }
}

// The share of sampled strips above each value, per plane: about 16 000 strips spread evenly.
void Sample(StripRanges& r) {
  const std::int64_t area = std::int64_t(r.width) * r.height;
  const int step = std::max(1, int(area / 16384));
  const int step_y = std::max(1, std::min(r.height, step / 4)), step_x = std::max(1, step / step_y);
  for (int p = 0; p < StripRanges::kPlanes; ++p) {
    std::array<int, 256> count{};
    int samples = 0;
    const std::uint8_t* plane = r.bytes.data() + p * r.plane_size;
    for (int y = step_y / 2; y < r.height; y += step_y)
      for (int x = step_x / 2; x < r.width; x += step_x, ++samples) ++count[plane[y * r.stride + x]];
    // above[v] = share of strips whose byte is > v
    int at_most = 0;
    for (int v = 0; v < 256; ++v) {
      at_most += count[std::size_t(v)];
      r.above[std::size_t(p)][std::size_t(v)] =
          samples ? float(samples - at_most) / float(samples) : 0.0f;
    }
  }
}

}  // namespace

void ComputeStripRanges(const Image& image, const Rect& area, StripRanges& r) {
  r.x0 = area.x1;
  r.y0 = area.y1;
  r.width = area.width();
  r.height = area.height();
  r.stride = (r.width + 15) / 16 * 16 + StripRanges::kPadding;
  r.plane_size = r.stride * r.height;
  // Not cleared: every byte of a row is written below, and the lanes that read past a row's end
  // are masked by their readers.
  r.bytes.resize(std::size_t(r.plane_size) * (StripRanges::kPlanes + StripRanges::kSinglePlanes) +
                 StripRanges::kPadding);
  if (r.width <= 0 || r.height <= 0) return;
  constexpr int kPlanes = StripRanges::kPlanes;
  std::uint8_t* planes[kPlanes];
  for (int p = 0; p < kPlanes; ++p) planes[p] = r.bytes.data() + p * r.plane_size;
  for (int y = 0; y < r.height; ++y)
    Deinterleave(image.row(area.y1 + y) + area.x1, r.width, y * r.stride, planes);
  // The single rows' planes are the channels as they are, before the strips' minimums.
  std::uint8_t* single = r.bytes.data() + kPlanes * r.plane_size;
  for (int c = 0; c < StripRanges::kSinglePlanes; ++c)
    std::memcpy(single + c * r.plane_size, planes[2 * c], std::size_t(r.plane_size));
  // Minimum over 2, then 4, then 8 rows, in place from the top (the rows below are still the
  // previous step's); strips cut short at the bottom keep the rows that exist.
  for (int p = 0; p < kPlanes; ++p)
    for (int span = 1; span < kStripHeight; span *= 2)
      for (int y = 0; y + span < r.height; ++y)
        MinInto(planes[p] + y * r.stride, planes[p] + (y + span) * r.stride, r.width);
  Sample(r);
}

}  // namespace orvo::vision::detail
