#pragma once
// Colour comparisons of the vision engine. Pixels are 0xAARRGGBB; alpha never takes part in a
// comparison, because captured frames and 24-bit bitmaps disagree on it.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvo::vision {

inline constexpr std::uint32_t kRgbMask = 0x00ffffffu;

inline constexpr std::uint32_t Rgb(std::uint32_t pixel) { return pixel & kRgbMask; }

// The allowed difference of each channel, as in "505050" (red, green, blue in hex).
struct ColorDelta {
  std::uint8_t r = 0, g = 0, b = 0;
  bool zero() const { return r == 0 && g == 0 && b == 0; }
  friend bool operator==(const ColorDelta&, const ColorDelta&) = default;
};

// "RRGGBB" as hex digits, either case. Anything else gives nothing.
std::optional<ColorDelta> ParseColorDelta(std::string_view text);

// Whether every channel of `a` is within `delta` of the same channel of `b`.
inline bool WithinDelta(std::uint32_t a, std::uint32_t b, ColorDelta delta) {
  auto close = [](std::uint32_t x, std::uint32_t y, std::uint32_t d) {
    return (x > y ? x - y : y - x) <= d;
  };
  return close((a >> 16) & 0xff, (b >> 16) & 0xff, delta.r) &&
         close((a >> 8) & 0xff, (b >> 8) & 0xff, delta.g) && close(a & 0xff, b & 0xff, delta.b);
}

// One colour of a text search, "RRGGBB-DRDGDB": a pixel is ink when it is within the delta.
struct ColorRange {
  std::uint32_t color = 0;  // 0x00RRGGBB
  ColorDelta delta;
  bool contains(std::uint32_t pixel) const { return WithinDelta(pixel, color, delta); }
};

// "RRGGBB-DRDGDB" joined by "|" ("ffc800-303030|ffffff-000000"); a colour without "-DRDGDB" has
// delta 0. A malformed piece makes the whole text malformed (nothing is returned).
std::optional<std::vector<ColorRange>> ParseColorRanges(std::string_view text);

}  // namespace orvo::vision
