// PrintWindowCapture: the window paints its whole client area into a bitmap; the area asked
// for is cut out of it.
#include "platform/win32/capture_bitmap.h"
#include "platform/win32/capture_sources.h"

namespace orvo::platform::win32 {

namespace {
#ifndef PW_CLIENTONLY
#define PW_CLIENTONLY 0x1
#endif
// Asks windows drawn by the GPU to render into the bitmap too (Windows 8.1 and later; older
// systems ignore the flag).
#ifndef PW_RENDERFULLCONTENT
#define PW_RENDERFULLCONTENT 0x2
#endif
}  // namespace

bool PrintWindowCapture::Copy(HWND window, const vision::Rect& client, const vision::Rect& area,
                              vision::Image& out) const {
  CaptureBitmap bitmap(client.width(), client.height());
  if (!bitmap.ok()) return false;
  if (!PrintWindow(window, bitmap.dc(), PW_CLIENTONLY | PW_RENDERFULLCONTENT)) return false;
  if (bitmap.AllBlack()) return false;  // the window did not paint
  bitmap.CopyOut(area, out);
  return true;
}

}  // namespace orvo::platform::win32
