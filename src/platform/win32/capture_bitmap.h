#pragma once
// The bitmap every capture method draws into: a top-down 32-bit DIB section whose pixels the
// program reads directly, selected into a memory device context for its lifetime.

#include <windows.h>

#include <cstdint>

#include "platform/win32/handles.h"
#include "vision/image.h"

namespace orvo::platform::win32 {

class CaptureBitmap {
 public:
  // A bitmap of the given size, compatible with the screen; check ok() before use.
  CaptureBitmap(int width, int height);
  ~CaptureBitmap();
  CaptureBitmap(const CaptureBitmap&) = delete;
  CaptureBitmap& operator=(const CaptureBitmap&) = delete;

  bool ok() const { return pixels_ != nullptr && memory_ && select_ != nullptr; }
  HDC dc() const { return memory_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }

  // True when no pixel has any colour: what a window that did not paint leaves (the bitmap
  // starts out zero).
  bool AllBlack() const;
  // Copies the bitmap's pixels of `area` (bitmap coordinates) into `out`, resized to the area,
  // with opaque alpha (GDI leaves the fourth byte undefined).
  void CopyOut(const vision::Rect& area, vision::Image& out) const;

 private:
  int width_, height_;
  MemoryDc memory_;
  GdiObject<HBITMAP> bitmap_;
  std::uint32_t* pixels_ = nullptr;
  HGDIOBJ select_ = nullptr;  // the device context's bitmap before ours, given back at the end
};

}  // namespace orvo::platform::win32
