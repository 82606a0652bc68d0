#pragma once
// The automation component's operations, under the component's own method names. Coordinates are
// client pixels of the bound window, or screen pixels when nothing is bound. A rectangle is
// x1, y1, x2, y2, both corners included.
//
// Backends: ComPlugin (the outside COM component, Windows), EnginePlugin (Orvo's own engine over
// a platform::Desktop), and the fakes of the tests.

#include <cstdint>
#include <string>

#include "base/window_handle.h"

namespace orvo::plugin {

using orvo::WindowHandle;

// The find-result text of a failed search.
inline constexpr const char* kNotFound = "-1|-1|-1";

class Plugin {
 public:
  virtual ~Plugin() = default;

  // Searches the rectangle for the first template of `pictures` ("a.bmp|b.bmp|…", relative to
  // the picture path) that matches; returns "index|x|y" or "-1|-1|-1". `delta` is the allowed
  // colour difference per channel as six hex digits ("050505"), `similarity` in 0..1,
  // `direction` 0..3.
  virtual std::string FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures,
                               const std::string& delta, double similarity, int direction) = 0;
  // Looks up the words of `text` ("a|b") in dictionary 0 inside the rectangle; `colours` is
  // "RRGGBB-DRDGDB" joined by "|". Same result form as FindPicE.
  virtual std::string FindStrE(int x1, int y1, int x2, int y2, const std::string& text,
                               const std::string& colours, double similarity) = 0;

  virtual int MoveTo(int x, int y) = 0;
  virtual int LeftClick() = 0;
  virtual int RightClick() = 0;
  virtual int LeftDoubleClick() = 0;
  virtual int WheelDown() = 0;
  virtual int KeyPress(int virtual_key) = 0;
  virtual int KeyDown(int virtual_key) = 0;
  virtual int KeyUp(int virtual_key) = 0;
  virtual int SendString(WindowHandle window, const std::string& text) = 0;

  virtual int SetPath(const std::string& path) = 0;
  virtual int SetDict(int index, const std::string& file) = 0;
  // Returns 1 when bound.
  virtual int BindWindowEx(WindowHandle window, const std::string& display,
                           const std::string& mouse, const std::string& keypad,
                           const std::string& public_mode, int mode) = 0;
  virtual std::string Ver() = 0;
};

}  // namespace orvo::plugin
