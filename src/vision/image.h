#pragma once
// A 32-bit BGRA picture with a row stride, the one pixel format of the vision engine.

#include <cstdint>
#include <vector>

namespace orvo::vision {

struct Rect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // both corners included
  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
  bool empty() const { return x2 < x1 || y2 < y1; }
};

struct Image {
  int width = 0;
  int height = 0;
  int stride = 0;                    // pixels per row, >= width
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB in memory order B, G, R, A

  Image() = default;
  Image(int w, int h) : width(w), height(h), stride(w), pixels(std::size_t(w) * h, 0xff000000u) {}

  std::uint32_t* row(int y) { return pixels.data() + std::size_t(y) * stride; }
  const std::uint32_t* row(int y) const { return pixels.data() + std::size_t(y) * stride; }
  std::uint32_t at(int x, int y) const { return row(y)[x]; }
  void set(int x, int y, std::uint32_t bgra) { row(y)[x] = bgra; }
  bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace orvo::vision
