#include "vision/template.h"

#include "vision/color.h"
#include "vision/find_pic_plan.h"

namespace orvo::vision {
namespace {

std::optional<std::uint32_t> CornerColor(const Image& image) {
  if (image.empty()) return std::nullopt;
  const std::uint32_t corner = Rgb(image.at(0, 0));
  const int right = image.width - 1, bottom = image.height - 1;
  if (Rgb(image.at(right, 0)) != corner || Rgb(image.at(0, bottom)) != corner ||
      Rgb(image.at(right, bottom)) != corner)
    return std::nullopt;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (Rgb(image.at(x, y)) != corner) return corner;
  return std::nullopt;  // one colour only: nothing would be left to compare
}

}  // namespace

Template::Template(Image image, Transparency transparency)
    : image_(std::move(image)), plans_(std::make_unique<detail::TemplatePlans>()) {
  if (transparency == Transparency::kCornerColor) transparent_ = CornerColor(image_);
  for (int y = 0; y < image_.height; ++y)
    for (int x = 0; x < image_.width; ++x) counted_ += counts(x, y) ? 1 : 0;
}

Template::~Template() = default;

}  // namespace orvo::vision
