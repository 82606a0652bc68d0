// The time of one capture of a 1280 × 800 window's client area by each method of
// platform/win32/capture_sources.h, and by Win32Desktop's default choice, beside one plain copy
// of a frame of that size (the least any capture costs). The window is this program's own, so
// that PrintWindow reaches it under Wine too; it shows a noisy picture, as a game does.
//
//   scripts/wine-gui-run build/mingw-x64/bench/win32/bench_capture.exe [SECONDS_PER_METHOD]
//
// Prints one line per method: its name, the mean time per capture in microseconds, and how
// many captures were timed.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/win32/capture_sources.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/window_handle.h"
#include "vision/image.h"

namespace {

using orvo::vision::Image;
using orvo::vision::Rect;

constexpr int kWidth = 1280, kHeight = 800;

Image Noise() {
  Image image(kWidth, kHeight);
  std::uint32_t state = 12345;
  for (auto& pixel : image.pixels) {
    state = state * 1664525u + 1013904223u;
    pixel = 0xff000000u | (state >> 8);
  }
  return image;
}

const Image& Frame() {
  static const Image frame = Noise();
  return frame;
}

void Paint(HDC dc) {
  const Image& frame = Frame();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = frame.width;
  info.bmiHeader.biHeight = -frame.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, kWidth, kHeight, 0, 0, 0, kHeight, frame.pixels.data(), &info,
                    DIB_RGB_COLORS);
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      Paint(BeginPaint(window, &ps));
      EndPaint(window, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(w)); return 0;
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcW(window, message, w, l);
}

HWND MakeWindow() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"OrvoCaptureBench";
  RegisterClassW(&wc);
  const DWORD style = WS_POPUP;
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"bench", style, 0, 0, kWidth, kHeight,
                                nullptr, nullptr, wc.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  return window;
}

void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Runs `capture` for about `seconds` and prints its mean time.
void Time(const char* name, double seconds, const std::function<bool()>& capture) {
  using Clock = std::chrono::steady_clock;
  if (!capture()) {
    std::printf("%-28s failed\n", name);
    return;
  }
  long count = 0;
  const auto start = Clock::now();
  auto now = start;
  while (std::chrono::duration<double>(now - start).count() < seconds) {
    capture();
    ++count;
    now = Clock::now();
  }
  const double us = std::chrono::duration<double, std::micro>(now - start).count() / count;
  std::printf("%-28s %10.1f us %8ld captures\n", name, us, count);
  std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const double seconds = argc > 1 ? std::wcstod(argv[1], nullptr) : 2.0;
  HWND window = MakeWindow();
  for (int i = 0; i < 20; ++i) {
    PumpMessages();
    Sleep(10);
  }
  const Rect client{0, 0, kWidth - 1, kHeight - 1};
  RECT on_screen{};
  GetWindowRect(window, &on_screen);
  const Rect screen_area{on_screen.left, on_screen.top, on_screen.left + kWidth - 1,
                         on_screen.top + kHeight - 1};
  Image out;
  orvo::platform::win32::PrintWindowCapture print;
  orvo::platform::win32::WindowDcCapture window_dc;
  orvo::platform::win32::ScreenCapture screen;
  orvo::platform::win32::Win32Desktop desktop;
  const orvo::WindowHandle handle = orvo::platform::win32::ToWindowHandle(window);

  std::printf("capture of a %d x %d client area, mean of %.1f s each\n", kWidth, kHeight, seconds);
  Time("copy/frame", seconds, [&] {
    out = Frame();
    return true;
  });
  // PrintWindow sends the window a message: this thread answers it at once, as its own.
  Time("capture/print_window", seconds, [&] { return print.Copy(window, client, client, out); });
  Time("capture/window_dc", seconds, [&] { return window_dc.Copy(window, client, client, out); });
  Time("capture/screen", seconds,
       [&] { return screen.Copy(nullptr, client, screen_area, out); });
  Time("capture/desktop_default", seconds,
       [&] { return desktop.Capture(handle, client, out).has_value(); });
  Time("capture/window_dc_100x40", seconds,
       [&] { return window_dc.Copy(window, client, {600, 740, 699, 779}, out); });
  DestroyWindow(window);
  return 0;
}
