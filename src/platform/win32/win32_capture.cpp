// Win32Desktop: copying a window's client area, or the screen, into a BGRA image, with the
// capture methods of capture_sources.h.
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "platform/win32/capture_sources.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/window_handle.h"

namespace orvo::platform::win32 {

namespace {

std::optional<vision::Rect> Clip(const vision::Rect& region, const vision::Rect& bounds) {
  const vision::Rect clipped{std::max(region.x1, bounds.x1), std::max(region.y1, bounds.y1),
                             std::min(region.x2, bounds.x2), std::min(region.y2, bounds.y2)};
  if (clipped.empty()) return std::nullopt;
  return clipped;
}

bool ShowsSomething(const vision::Image& image) {
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* row = image.row(y);
    for (int x = 0; x < image.width; ++x)
      if ((row[x] & 0x00ffffffu) != 0) return true;
  }
  return false;
}

const PrintWindowCapture kPrintWindow;
const WindowDcCapture kWindowDc;
const ScreenCapture kScreen;

}  // namespace

std::optional<vision::Rect> Win32Desktop::Capture(WindowHandle window, const vision::Rect& region,
                                                  vision::Image& out) {
  if (window != 0 && !IsWindow(window)) return std::nullopt;
  const std::optional<vision::Rect> bounds = ClientRect(window);
  if (!bounds) return std::nullopt;
  const std::optional<vision::Rect> copied = Clip(region, *bounds);
  if (!copied) return std::nullopt;
  if (window == 0) {
    if (!kScreen.Copy(nullptr, *bounds, *copied, out)) return std::nullopt;
    return copied;
  }
  const HWND hwnd = ToHwnd(window);
  if (capture_ != CaptureMethod::PrintWindow || PrintsNothing(window)) {
    if (!kWindowDc.Copy(hwnd, *bounds, *copied, out)) return std::nullopt;
    return copied;
  }
  const PrintWindowCapture::Printed printed = kPrintWindow.Print(hwnd, *bounds, *copied, out);
  if (printed == PrintWindowCapture::Printed::Picture) return copied;
  if (!kWindowDc.Copy(hwnd, *bounds, *copied, out)) return std::nullopt;
  // Black in print while its device context shows something: this window does not paint for
  // PrintWindow (under Wine no other process's window does), and its device context serves from
  // now on, without a vain print each time. Black both ways (a client still loading) or a print
  // that failed proves nothing: the next capture prints again.
  if (printed == PrintWindowCapture::Printed::Black && ShowsSomething(out)) {
    std::lock_guard lock(capture_mutex_);
    prints_nothing_.insert(window);
  }
  return copied;
}

bool Win32Desktop::PrintsNothing(WindowHandle window) {
  std::lock_guard lock(capture_mutex_);
  return prints_nothing_.count(window) != 0;
}

}  // namespace orvo::platform::win32
