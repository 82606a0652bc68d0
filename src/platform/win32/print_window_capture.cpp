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

PrintWindowCapture::Printed PrintWindowCapture::Print(HWND window, const vision::Rect& client,
                                                      const vision::Rect& area,
                                                      vision::Image& out) const {
  CaptureBitmap bitmap(client.width(), client.height());
  if (!bitmap.ok()) return Printed::Failed;
  if (!PrintWindow(window, bitmap.dc(), PW_CLIENTONLY | PW_RENDERFULLCONTENT))
    return Printed::Failed;
  if (bitmap.AllBlack()) return Printed::Black;
  bitmap.CopyOut(area, out);
  return Printed::Picture;
}

}  // namespace orvo::platform::win32
