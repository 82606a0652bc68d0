#pragma once
// The ways Win32Desktop takes a picture, one class per method behind one interface:
//
//  - PrintWindowCapture: the window paints itself into the bitmap (PrintWindow, client area
//    only, GPU-drawn content included on Windows 8.1 and later). Covered and background
//    windows come out as they are. It fails when the window did not paint: a wholly black
//    bitmap, which is what Wine gives for another process's window (its WM_PRINT cannot draw
//    into this process's device context) and what a window that ignores WM_PRINTCLIENT gives.
//  - WindowDcCapture: the pixels are copied from the window's device context (BitBlt): what
//    the window has drawn, as the system keeps it for that window.
//  - ScreenCapture: the pixels are copied from the screen's device context: whatever shows
//    there, windows on top included (the unbound UiPlugin works in screen pixels).
//
// Which method Win32Desktop uses when, and how the automation component's display modes map
// onto them, is said in win32_desktop.h.

#include <windows.h>

#include "vision/image.h"

namespace orvo::platform::win32 {

class CaptureSource {
 public:
  virtual ~CaptureSource() = default;
  // Copies `area` into `out`: client pixels of `window`, or screen pixels for a screen
  // source (which ignores `window`). `area` lies inside the client area (the screen); `client`
  // is the client area's size. False when this method gives no picture.
  virtual bool Copy(HWND window, const vision::Rect& client, const vision::Rect& area,
                    vision::Image& out) const = 0;
};

class PrintWindowCapture final : public CaptureSource {
 public:
  // What a print gave: a picture (copied into `out`), a wholly black bitmap (the window did
  // not paint, or painted black), or nothing (PrintWindow or the bitmap failed).
  enum class Printed { Picture, Black, Failed };
  Printed Print(HWND window, const vision::Rect& client, const vision::Rect& area,
                vision::Image& out) const;

  bool Copy(HWND window, const vision::Rect& client, const vision::Rect& area,
            vision::Image& out) const override {
    return Print(window, client, area, out) == Printed::Picture;
  }
};

class WindowDcCapture final : public CaptureSource {
 public:
  bool Copy(HWND window, const vision::Rect& client, const vision::Rect& area,
            vision::Image& out) const override;
};

class ScreenCapture final : public CaptureSource {
 public:
  bool Copy(HWND window, const vision::Rect& client, const vision::Rect& area,
            vision::Image& out) const override;
};

}  // namespace orvo::platform::win32
