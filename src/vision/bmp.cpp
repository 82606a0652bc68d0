#include "vision/bmp.h"

#include <bit>

#include "text/file_io.h"

namespace orvo::vision {
namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
// Larger pictures are refused rather than trusted: a template or a screen is far smaller.
constexpr std::int64_t kMaxSide = 1 << 15;

std::uint32_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8;
}
std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
  return Read16(b, at) | Read16(b, at + 2) << 16;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// One channel described by a bit mask of a 32-bit pixel, scaled to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  explicit Channel(std::uint32_t m) : mask(m) {
    if (m) {
      shift = std::countr_zero(m);
      bits = std::popcount(m);
    }
  }
  std::uint32_t Extract(std::uint32_t pixel, std::uint32_t absent) const {
    if (!mask) return absent;
    std::uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return v >> (bits - 8);
    return v * 255 / ((1u << bits) - 1);  // spread a short channel over 0..255
  }
};

// A pixel of 16 or 32 bits by the masks of red, green, blue and alpha; opaque without an alpha.
struct Fields {
  Channel r, g, b, a;
  explicit Fields(const std::uint32_t (&masks)[4])
      : r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]) {}
  std::uint32_t Pixel(std::uint32_t v) const {
    return a.Extract(v, 0xff) << 24 | r.Extract(v, 0) << 16 | g.Extract(v, 0) << 8 |
           b.Extract(v, 0);
  }
};

struct Header {
  std::int64_t width = 0, height = 0;
  bool top_down = false;
  int bits = 0;
  std::uint32_t compression = 0;
  std::uint32_t pixel_offset = 0;
  std::uint32_t info_size = 0;
  std::uint32_t colors_used = 0;
  std::uint32_t masks[4] = {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0};
};

std::optional<Header> ReadHeader(std::span<const std::uint8_t> b) {
  if (b.size() < kFileHeaderSize + 12 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  Header h;
  h.pixel_offset = Read32(b, 10);
  h.info_size = Read32(b, 14);
  if (h.info_size == 12) {  // the old core header: 16-bit sizes, always bottom-up
    h.width = Read16(b, 18);
    h.height = Read16(b, 20);
    h.bits = int(Read16(b, 24));
  } else {
    // Compared as a difference: the sum of the two sizes would wrap for a huge size field.
    if (h.info_size < kInfoHeaderSize || h.info_size > b.size() - kFileHeaderSize) return std::nullopt;
    h.width = std::int32_t(Read32(b, 18));
    h.height = std::int32_t(Read32(b, 22));
    h.bits = int(Read16(b, 28));
    h.compression = Read32(b, 30);
    h.colors_used = Read32(b, 46);
    if (h.compression == kBiBitfields) {
      // The masks follow a 40-byte header, or are part of a larger (V4/V5) one.
      const std::size_t at = kFileHeaderSize + kInfoHeaderSize;
      if (b.size() < at + 12) return std::nullopt;
      for (int i = 0; i < 3; ++i) h.masks[i] = Read32(b, at + 4 * i);
      h.masks[3] = h.info_size >= 56 ? Read32(b, at + 12) : 0;
    }
  }
  if (h.height < 0) {
    h.top_down = true;
    h.height = -h.height;
  }
  if (h.width <= 0 || h.height <= 0 || h.width > kMaxSide || h.height > kMaxSide) return std::nullopt;
  const bool plain = h.compression == kBiRgb;
  const bool fields = h.compression == kBiBitfields && (h.bits == 16 || h.bits == 32);
  const bool known_depth =
      h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32;
  if (h.bits == 16 && plain) {  // five bits a channel, the top bit unused
    h.masks[0] = 0x7c00u, h.masks[1] = 0x03e0u, h.masks[2] = 0x001fu, h.masks[3] = 0;
  }
  if (!known_depth || !(plain || fields)) return std::nullopt;
  return h;
}

std::optional<std::vector<std::uint32_t>> ReadPalette(std::span<const std::uint8_t> b,
                                                      const Header& h) {
  const std::size_t entry = h.info_size == 12 ? 3 : 4;
  std::size_t count = h.colors_used ? h.colors_used : std::size_t(1) << h.bits;
  if (count > (std::size_t(1) << h.bits)) count = std::size_t(1) << h.bits;
  const std::size_t at = kFileHeaderSize + std::size_t(h.info_size);
  if (at > b.size() || (b.size() - at) / entry < count) return std::nullopt;
  std::vector<std::uint32_t> palette(std::size_t(1) << h.bits, 0xff000000u);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t p = at + i * entry;
    palette[i] = 0xff000000u | std::uint32_t(b[p + 2]) << 16 | std::uint32_t(b[p + 1]) << 8 | b[p];
  }
  return palette;
}

void DecodeRow(const std::uint8_t* src, const Header& h, const std::vector<std::uint32_t>& palette,
               std::uint32_t* dst) {
  const int width = int(h.width);
  switch (h.bits) {
    case 32: {
      const bool standard = h.compression == kBiRgb ||
                            (h.masks[0] == 0x00ff0000u && h.masks[1] == 0x0000ff00u &&
                             h.masks[2] == 0x000000ffu);
      if (standard) {
        for (int x = 0; x < width; ++x, src += 4)
          dst[x] = std::uint32_t(src[3]) << 24 | std::uint32_t(src[2]) << 16 |
                   std::uint32_t(src[1]) << 8 | src[0];
        return;
      }
      const Fields fields(h.masks);
      for (int x = 0; x < width; ++x, src += 4)
        dst[x] = fields.Pixel(std::uint32_t(src[3]) << 24 | std::uint32_t(src[2]) << 16 |
                              std::uint32_t(src[1]) << 8 | src[0]);
      return;
    }
    case 16: {  // as editors save it: 5-5-5, or bit fields such as 5-6-5
      const Fields fields(h.masks);
      for (int x = 0; x < width; ++x, src += 2)
        dst[x] = fields.Pixel(std::uint32_t(src[1]) << 8 | src[0]);
      return;
    }
    case 24:
      for (int x = 0; x < width; ++x, src += 3)
        dst[x] = 0xff000000u | std::uint32_t(src[2]) << 16 | std::uint32_t(src[1]) << 8 | src[0];
      return;
    default: {  // 1, 4 or 8 bits per pixel, most significant bits first
      const int per_byte = 8 / h.bits;
      const std::uint32_t mask = (1u << h.bits) - 1;
      for (int x = 0; x < width; ++x) {
        const int shift = 8 - h.bits * (x % per_byte + 1);
        dst[x] = palette[(src[x / per_byte] >> shift) & mask];
      }
    }
  }
}

}  // namespace

std::optional<Image> DecodeBmp(std::span<const std::uint8_t> bytes) {
  const auto header = ReadHeader(bytes);
  if (!header) return std::nullopt;
  const Header& h = *header;
  std::vector<std::uint32_t> palette;
  if (h.bits <= 8) {
    auto read = ReadPalette(bytes, h);
    if (!read) return std::nullopt;
    palette = std::move(*read);
  }
  const std::size_t row_bytes = std::size_t((h.width * h.bits + 31) / 32) * 4;
  // Divided rather than multiplied: the product can pass a 32-bit size_t.
  if (h.pixel_offset > bytes.size() ||
      (bytes.size() - h.pixel_offset) / row_bytes < std::size_t(h.height))
    return std::nullopt;
  Image image(int(h.width), int(h.height));
  for (int y = 0; y < image.height; ++y) {
    const int stored = h.top_down ? y : image.height - 1 - y;
    DecodeRow(bytes.data() + h.pixel_offset + row_bytes * stored, h, palette, image.row(y));
  }
  return image;
}

std::vector<std::uint8_t> EncodeBmp(const Image& image, int bits_per_pixel, bool top_down) {
  const int bits = bits_per_pixel == 32 ? 32 : 24;
  const std::size_t row_bytes = std::size_t((image.width * bits + 31) / 32) * 4;
  const std::size_t data_size = row_bytes * image.height;
  std::vector<std::uint8_t> out;
  out.reserve(kFileHeaderSize + kInfoHeaderSize + data_size);
  out.push_back('B');
  out.push_back('M');
  Put32(out, std::uint32_t(kFileHeaderSize + kInfoHeaderSize + data_size));
  Put32(out, 0);
  Put32(out, kFileHeaderSize + kInfoHeaderSize);
  Put32(out, kInfoHeaderSize);
  Put32(out, std::uint32_t(image.width));
  Put32(out, std::uint32_t(top_down ? -image.height : image.height));
  Put16(out, 1);
  Put16(out, std::uint32_t(bits));
  Put32(out, kBiRgb);
  Put32(out, std::uint32_t(data_size));
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int i = 0; i < image.height; ++i) {
    const std::uint32_t* row = image.row(top_down ? i : image.height - 1 - i);
    const std::size_t start = out.size();
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t p = row[x];
      out.push_back(std::uint8_t(p));
      out.push_back(std::uint8_t(p >> 8));
      out.push_back(std::uint8_t(p >> 16));
      if (bits == 32) out.push_back(std::uint8_t(p >> 24));
    }
    out.resize(start + row_bytes, 0);
  }
  return out;
}

std::optional<Image> ReadBmp(std::string_view path) {
  const std::optional<std::string> bytes = text::ReadFileBytes(std::string(path));
  if (!bytes) return std::nullopt;
  return DecodeBmp(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

bool WriteBmp(const Image& image, std::string_view path, int bits_per_pixel) {
  const std::vector<std::uint8_t> encoded = EncodeBmp(image, bits_per_pixel);
  return text::ReplaceFileBytes(std::string(path), std::string(encoded.begin(), encoded.end()),
                                text::Durability::kComplete);
}

}  // namespace orvo::vision
