#pragma once
// Small pictures drawn as text for the tests: one character per pixel, colours from a legend.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vision/image.h"
#include "vision/template.h"

namespace orvo::vision::testing {

using Legend = std::map<char, std::uint32_t>;

inline Image Art(const std::vector<std::string>& rows, const Legend& legend) {
  Image image(int(rows.at(0).size()), int(rows.size()));
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.set(x, y, 0xff000000u | legend.at(rows[y][x]));
  return image;
}

inline TemplatePtr Tpl(const std::vector<std::string>& rows, const Legend& legend) {
  return std::make_shared<const Template>(Art(rows, legend));
}

inline Image Filled(int w, int h, std::uint32_t color) {
  Image image(w, h);
  for (auto& p : image.pixels) p = 0xff000000u | color;
  return image;
}

inline void Paste(Image& image, const Image& picture, int x0, int y0) {
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) image.set(x0 + x, y0 + y, picture.at(x, y));
}

}  // namespace orvo::vision::testing
