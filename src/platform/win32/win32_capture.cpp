// Win32Desktop: copying a window's client area, or the screen, into a BGRA image.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/win32/handles.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/window_handle.h"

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

// A top-down 32-bit bitmap whose pixels the program can read directly.
struct DibSection {
  GdiObject<HBITMAP> bitmap;
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
};

DibSection MakeDib(HDC dc, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  DibSection dib;
  void* bits = nullptr;
  dib.bitmap.reset(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (dib.bitmap) {
    dib.pixels = static_cast<std::uint32_t*>(bits);
    dib.width = width;
    dib.height = height;
  }
  return dib;
}

// Copies rows of the bitmap starting at (left, top) into `out`, with opaque alpha (GDI leaves
// the fourth byte undefined).
void CopyOut(const DibSection& dib, int left, int top, vision::Image& out) {
  GdiFlush();
  for (int y = 0; y < out.height; ++y) {
    const std::uint32_t* from = dib.pixels + std::size_t(top + y) * dib.width + left;
    std::uint32_t* to = out.row(y);
    for (int x = 0; x < out.width; ++x) to[x] = from[x] | 0xff000000u;
  }
}

// Paints the whole client area of `window` into the bitmap selected into `memory`.
bool PaintClient(CaptureMethod method, HWND window, HDC memory, int width, int height) {
  if (method == CaptureMethod::PrintWindow &&
      PrintWindow(window, memory, PW_CLIENTONLY | PW_RENDERFULLCONTENT)) {
    return true;
  }
  WindowDc source(window);
  return source && BitBlt(memory, 0, 0, width, height, source.get(), 0, 0, SRCCOPY);
}

std::optional<vision::Rect> Clip(const vision::Rect& region, const vision::Rect& bounds) {
  const vision::Rect clipped{std::max(region.x1, bounds.x1), std::max(region.y1, bounds.y1),
                             std::min(region.x2, bounds.x2), std::min(region.y2, bounds.y2)};
  if (clipped.empty()) return std::nullopt;
  return clipped;
}

}  // namespace

std::optional<vision::Rect> Win32Desktop::Capture(WindowHandle window, const vision::Rect& region,
                                                  vision::Image& out) {
  if (window != 0 && !IsWindow(window)) return std::nullopt;
  const std::optional<vision::Rect> bounds = ClientRect(window);
  if (!bounds) return std::nullopt;
  const std::optional<vision::Rect> copied = Clip(region, *bounds);
  if (!copied) return std::nullopt;

  WindowDc screen(nullptr);
  MemoryDc memory(screen.get());
  if (!screen || !memory) return std::nullopt;
  if (window == 0) {
    // The screen: only the requested part is copied.
    DibSection dib = MakeDib(screen.get(), copied->width(), copied->height());
    if (!dib.bitmap) return std::nullopt;
    ScopedSelect select(memory.get(), dib.bitmap.get());
    if (!BitBlt(memory.get(), 0, 0, dib.width, dib.height, screen.get(), copied->x1, copied->y1,
                SRCCOPY | CAPTUREBLT)) {
      return std::nullopt;
    }
    out = vision::Image(dib.width, dib.height);
    CopyOut(dib, 0, 0, out);
    return copied;
  }
  // A window paints its whole client area; the requested part is cut out of it.
  DibSection dib = MakeDib(screen.get(), bounds->width(), bounds->height());
  if (!dib.bitmap) return std::nullopt;
  ScopedSelect select(memory.get(), dib.bitmap.get());
  if (!PaintClient(capture_, ToHwnd(window), memory.get(), dib.width, dib.height)) return std::nullopt;
  out = vision::Image(copied->width(), copied->height());
  CopyOut(dib, copied->x1, copied->y1, out);
  return copied;
}

}  // namespace orvo::platform::win32
