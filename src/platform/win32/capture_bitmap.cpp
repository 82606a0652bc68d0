#include "platform/win32/capture_bitmap.h"

namespace orvo::platform::win32 {

CaptureBitmap::CaptureBitmap(int width, int height)
    : width_(width), height_(height), memory_(nullptr) {
  if (!memory_ || width <= 0 || height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.reset(CreateDIBSection(memory_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap_) return;
  pixels_ = static_cast<std::uint32_t*>(bits);
  select_ = SelectObject(memory_.get(), bitmap_.get());
  if (select_ == HGDI_ERROR) select_ = nullptr;
}

CaptureBitmap::~CaptureBitmap() {
  if (select_ != nullptr) SelectObject(memory_.get(), select_);
}

bool CaptureBitmap::AllBlack() const {
  GdiFlush();
  const std::size_t count = std::size_t(width_) * height_;
  for (std::size_t i = 0; i < count; ++i)
    if ((pixels_[i] & 0x00ffffffu) != 0) return false;
  return true;
}

void CaptureBitmap::CopyOut(const vision::Rect& area, vision::Image& out) const {
  GdiFlush();
  out = vision::Image(area.width(), area.height());
  for (int y = 0; y < out.height; ++y) {
    const std::uint32_t* from = pixels_ + std::size_t(area.y1 + y) * width_ + area.x1;
    std::uint32_t* to = out.row(y);
    for (int x = 0; x < out.width; ++x) to[x] = from[x] | 0xff000000u;
  }
}

}  // namespace orvo::platform::win32
