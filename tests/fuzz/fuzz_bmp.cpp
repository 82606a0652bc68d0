// The BMP reader on any bytes: every picture it accepts writes back and reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "vision/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = orvo::vision::DecodeBmp(std::span(data, size));
  if (!image) return 0;
  if (image->width <= 0 || image->height <= 0) std::abort();
  const auto again = orvo::vision::DecodeBmp(orvo::vision::EncodeBmp(*image, 32));
  if (!again || again->width != image->width || again->height != image->height ||
      again->pixels != image->pixels)
    std::abort();
  return 0;
}
