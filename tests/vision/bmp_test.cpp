#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/full_disk.h"
#include "support/temp_folder.h"
#include "text/file_io.h"
#include "vision/bmp.h"
#include "vision/png.h"

namespace orvo::vision {
namespace {

Image Pattern(int w, int h) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.set(x, y, 0xff000000u | std::uint32_t(x * 37 + y) << 16 | std::uint32_t(y * 11) << 8 |
                          std::uint32_t(x ^ y));
  return image;
}

void ExpectSamePixels(const Image& a, const Image& b, std::uint32_t mask) {
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      ASSERT_EQ(a.at(x, y) & mask, b.at(x, y) & mask) << x << "," << y;
}

TEST(Bmp, RoundTripsEveryDepthAndRowOrder) {
  // Widths 1..5 cover every padding of a 24-bit row.
  for (int width : {1, 2, 3, 4, 5, 17}) {
    for (int bits : {24, 32}) {
      for (bool top_down : {false, true}) {
        Image image = Pattern(width, 3);
        image.set(0, 0, 0x12345678u);  // a 32-bit file keeps the fourth byte
        const auto bytes = EncodeBmp(image, bits, top_down);
        const auto back = DecodeBmp(bytes);
        ASSERT_TRUE(back) << width << " " << bits << " " << top_down;
        ExpectSamePixels(image, *back, bits == 32 ? 0xffffffffu : 0x00ffffffu);
        if (bits == 24) {
          EXPECT_EQ(back->at(0, 0) >> 24, 0xffu);
        }
      }
    }
  }
}

TEST(Bmp, FirstStoredRowIsTheBottomUnlessTopDown) {
  Image image(1, 2);
  image.set(0, 0, 0xff0000ffu);  // top: blue
  image.set(0, 1, 0xffff0000u);  // bottom: red
  const auto bottom_up = EncodeBmp(image, 24, false);
  // 14 + 40 header bytes, then the first stored row, in B, G, R order.
  EXPECT_EQ(bottom_up[54 + 2], 0xff);  // red first
  const auto top_down = EncodeBmp(image, 24, true);
  EXPECT_EQ(top_down[54], 0xff);  // blue first
}

// 2 x 1, palette of two colours, pixels 1, 0.
std::vector<std::uint8_t> EightBitPicture() {
  return {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,  // file header
          40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
          0x10, 0x20, 0x30, 0, 0xaa, 0xbb, 0xcc, 0,  // palette B, G, R, 0
          1, 0, 0, 0};
}

TEST(Bmp, ReadsAnEightBitPalettePicture) {
  const auto image = DecodeBmp(EightBitPicture());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->at(0, 0), 0xffccbbaau);
  EXPECT_EQ(image->at(1, 0), 0xff302010u);
}

// 3 x 1 at 16 bits a pixel: white, pure red and a dark blue, each row padded to 4 bytes.
std::vector<std::uint8_t> SixteenBitPicture(bool five_six_five) {
  std::vector<std::uint8_t> bytes = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // file header
                                     40, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 16, 0,
                                     std::uint8_t(five_six_five ? 3 : 0), 0, 0, 0};
  bytes.resize(54, 0);
  if (five_six_five)
    for (const std::uint32_t mask : {0xf800u, 0x07e0u, 0x001fu})
      for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(mask >> (8 * i)));
  bytes[10] = std::uint8_t(bytes.size());
  const std::uint16_t pixels[] = {
      std::uint16_t(five_six_five ? 0xffff : 0x7fff),
      std::uint16_t(five_six_five ? 0xf800 : 0x7c00),
      std::uint16_t(five_six_five ? (4 << 11 | 8 << 5 | 16) : (4 << 10 | 4 << 5 | 16)),
  };
  for (const std::uint16_t p : pixels) bytes.push_back(std::uint8_t(p)), bytes.push_back(std::uint8_t(p >> 8));
  bytes.resize(bytes.size() + 2, 0);
  return bytes;
}

TEST(Bmp, ReadsSixteenBitPicturesInEitherLayout) {
  for (const bool five_six_five : {false, true}) {
    SCOPED_TRACE(five_six_five ? "5-6-5" : "5-5-5");
    const auto image = DecodeBmp(SixteenBitPicture(five_six_five));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->at(0, 0), 0xffffffffu);
    EXPECT_EQ(image->at(1, 0), 0xffff0000u);
    // Each channel spread over 0..255: 4 of 31 is 32, 8 of 63 and 4 of 31 are both 32, 16 of 31
    // is 131.
    EXPECT_EQ(image->at(2, 0), 0xff202083u);
    auto cut = SixteenBitPicture(five_six_five);
    cut.resize(cut.size() - 3);
    EXPECT_FALSE(DecodeBmp(cut)) << "pixel data cut short";
  }
}

TEST(Bmp, RefusesDamagedFiles) {
  const auto good = EncodeBmp(Pattern(4, 4), 24);
  EXPECT_FALSE(DecodeBmp(std::vector<std::uint8_t>{}));
  EXPECT_FALSE(DecodeBmp(std::span(good).first(good.size() - 1)));  // pixel data cut short
  auto wrong_magic = good;
  wrong_magic[0] = 'X';
  EXPECT_FALSE(DecodeBmp(wrong_magic));
  auto compressed = good;
  compressed[30] = 1;  // run-length compression is not read
  EXPECT_FALSE(DecodeBmp(compressed));
}

std::vector<std::uint8_t> FromHex(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(std::uint8_t(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

TEST(Bmp, RefusesSizeFieldsThatReachPastTheFile) {
  // A header size of 0xfffffff4: added to the 14 bytes before it, it wraps to 2 in 32 bits.
  EXPECT_FALSE(DecodeBmp(FromHex("424d000000000000000000000000f4ffffff010000000100000001001800")));
  // The same size in an otherwise whole 8-bit picture, where the palette follows the header.
  auto huge_header = EightBitPicture();
  huge_header[14] = 0xf4, huge_header[15] = huge_header[16] = huge_header[17] = 0xff;
  EXPECT_FALSE(DecodeBmp(huge_header));
  // A palette count far beyond the file, and pixels said to start beyond its end.
  auto many_colours = EightBitPicture();
  many_colours[46] = many_colours[47] = many_colours[48] = many_colours[49] = 0xff;
  many_colours.resize(many_colours.size() - 4);
  EXPECT_FALSE(DecodeBmp(many_colours));
  auto far_pixels = EncodeBmp(Pattern(2, 2), 24);
  far_pixels[10] = far_pixels[11] = far_pixels[12] = far_pixels[13] = 0xff;
  EXPECT_FALSE(DecodeBmp(far_pixels));
}

TEST(Bmp, FilesWithChineseNamesRoundTrip) {
  const auto folder = std::filesystem::temp_directory_path() / "orvo_bmp_test";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "大将脑袋.bmp").string();
  const Image image = Pattern(7, 5);
  ASSERT_TRUE(WriteBmp(image, path));
  const auto back = ReadBmp(path);
  ASSERT_TRUE(back);
  ExpectSamePixels(image, *back, 0x00ffffffu);
  EXPECT_FALSE(ReadBmp((folder / "missing.bmp").string()));
  std::filesystem::remove_all(folder);
}

TEST(Png, WritesASignatureAndHeaderOfTheRightSize) {
  const auto png = EncodePng(Pattern(300, 2));
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a}));
  EXPECT_EQ(png[16] << 24 | png[17] << 16 | png[18] << 8 | png[19], 300);  // IHDR width
  EXPECT_EQ(png[23], 2);                                                 // IHDR height
  EXPECT_TRUE(EncodePng(Image()).empty());
}

// A snapshot the disk cuts short leaves the last one as it was, whole.
TEST(Png, AWriteCutShortLeavesTheLastPicture) {
  const testing::TempFolder folder;
  const std::string path = folder.File("end-screen.png");
  const Image last = Pattern(4, 4);
  ASSERT_TRUE(WritePng(last, path));
  const std::optional<std::string> before = text::ReadFileBytes(path);
  const Image large = Pattern(400, 300);
  ASSERT_GT(EncodePng(large).size(), 1024u);
  const std::optional<bool> written =
      testing::WriteOnAFullDisk(1024, [&] { return WritePng(large, path); });
  if (!written) GTEST_SKIP() << "no file size limit for a child process here";
  EXPECT_FALSE(*written);
  EXPECT_EQ(text::ReadFileBytes(path), before);
}

}  // namespace
}  // namespace orvo::vision
