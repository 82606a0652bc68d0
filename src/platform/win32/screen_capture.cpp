// ScreenCapture: only the area asked for is copied from the screen's device context, layered
// windows included (CAPTUREBLT).
#include "platform/win32/capture_bitmap.h"
#include "platform/win32/capture_sources.h"

namespace orvo::platform::win32 {

bool ScreenCapture::Copy(HWND, const vision::Rect&, const vision::Rect& area,
                         vision::Image& out) const {
  WindowDc screen(nullptr);
  if (!screen) return false;
  CaptureBitmap bitmap(area.width(), area.height());
  if (!bitmap.ok()) return false;
  if (!BitBlt(bitmap.dc(), 0, 0, area.width(), area.height(), screen.get(), area.x1, area.y1,
              SRCCOPY | CAPTUREBLT)) {
    return false;
  }
  bitmap.CopyOut({0, 0, area.width() - 1, area.height() - 1}, out);
  return true;
}

}  // namespace orvo::platform::win32
