// WindowDcCapture: only the area asked for is copied from the window's device context.
#include "platform/win32/capture_bitmap.h"
#include "platform/win32/capture_sources.h"

namespace orvo::platform::win32 {

bool WindowDcCapture::Copy(HWND window, const vision::Rect&, const vision::Rect& area,
                           vision::Image& out) const {
  WindowDc source(window);
  if (!source) return false;
  CaptureBitmap bitmap(area.width(), area.height());
  if (!bitmap.ok()) return false;
  if (!BitBlt(bitmap.dc(), 0, 0, area.width(), area.height(), source.get(), area.x1, area.y1,
              SRCCOPY)) {
    return false;
  }
  bitmap.CopyOut({0, 0, area.width() - 1, area.height() - 1}, out);
  return true;
}

}  // namespace orvo::platform::win32
