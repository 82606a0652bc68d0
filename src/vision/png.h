#pragma once
// PNG output for snapshots of screens and windows. Written opaque: captured pixels often carry a
// meaningless alpha byte.

#include <cstdint>
#include <string_view>
#include <vector>

#include "vision/image.h"

namespace orvo::vision {

std::vector<std::uint8_t> EncodePng(const Image& image);
bool WritePng(const Image& image, std::string_view path);  // `path` is UTF-8

}  // namespace orvo::vision
