#pragma once
// Windows bitmaps: the template files and the dictionary tool's input. Reads 1, 4, 8 (palette),
// 16 (5-5-5 or bit fields), 24 and 32-bit (plain or with bit fields) pictures, bottom-up or
// top-down; writes 24 or 32-bit. A 24-bit or palette picture reads with alpha 0xff; a 32-bit one
// keeps its fourth byte.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vision/image.h"

namespace orvo::vision {

std::optional<Image> DecodeBmp(std::span<const std::uint8_t> bytes);
// `bits_per_pixel` is 24 or 32; rows are written bottom-up unless `top_down`.
std::vector<std::uint8_t> EncodeBmp(const Image& image, int bits_per_pixel = 24,
                                    bool top_down = false);

// File forms; `path` is UTF-8.
std::optional<Image> ReadBmp(std::string_view path);
// Writes through a temporary file renamed over `path` once complete: a write cut short (a full
// disk, the process killed) never leaves part of a picture under the name.
bool WriteBmp(const Image& image, std::string_view path, int bits_per_pixel = 24);

}  // namespace orvo::vision
