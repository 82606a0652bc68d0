#include "vision/png.h"

#include "text/file_io.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace orvo::vision {
namespace {

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(std::size_t(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* row = image.row(y);
    for (int x = 0; x < image.width; ++x) {
      rgb.push_back(std::uint8_t(row[x] >> 16));
      rgb.push_back(std::uint8_t(row[x] >> 8));
      rgb.push_back(std::uint8_t(row[x]));
    }
  }
  std::vector<std::uint8_t> out;
  if (image.empty()) return out;
  stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 3, rgb.data(),
                         image.width * 3);
  return out;
}

bool WritePng(const Image& image, std::string_view path) {
  const std::vector<std::uint8_t> bytes = EncodePng(image);
  // Through a temporary file: a write cut short leaves the last good picture in place.
  return !bytes.empty() &&
         text::ReplaceFileBytes(std::string(path), std::string(bytes.begin(), bytes.end()),
                                text::Durability::kComplete);
}

}  // namespace orvo::vision
