#pragma once
// A real window that plays a scene of the simulated desktop: it shows the scene's frame (the
// same pixels the simulated desktop renders) and turns the mouse, wheel, key and character
// messages it gets, posted ones included, into the scene's input events. What a rule asks of
// the program around it (start a game client, end) goes to the owner's callback.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sim/scene_player.h"
#include "vision/image.h"

namespace orvo::standin {

struct SceneWindowLook {
  std::wstring title;
  std::wstring class_name;
  bool framed = true;  // a captioned, bordered window; false: a bare popup (the launcher)
  int x = 0, y = 0;    // screen position of the client area's top-left corner
  bool topmost = false;  // above every window that is not topmost
};

class SceneWindow {
 public:
  using Clock = std::function<std::int64_t()>;  // game milliseconds
  using RequestHandler = std::function<void(const sim::SceneRequests&)>;

  SceneWindow(std::unique_ptr<sim::ScenePlayer> player, Clock clock, RequestHandler on_request);
  ~SceneWindow();
  SceneWindow(const SceneWindow&) = delete;
  SceneWindow& operator=(const SceneWindow&) = delete;

  // Makes and shows the window; false when it cannot be made.
  bool Create(HINSTANCE instance, const SceneWindowLook& look, int show);
  HWND window() const { return window_; }
  // Ends the window: it shows the desktop's colour first and goes a moment later. Wine's
  // virtual desktop does not paint again where a window was, and a picture of this one left
  // there must not be taken for a program that is still running.
  void Close();

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  void Deliver(const platform::InputEvent& event);
  void MouseAt(LPARAM at);
  void TypeCharacters(wchar_t first);
  // Brings the scene up to the game time, renders it and repaints when the frame changed.
  void Refresh();
  void Paint(HDC dc) const;
  // The state and the sprites shown, which decide the frame.
  std::string Look() const;

  std::unique_ptr<sim::ScenePlayer> player_;
  Clock clock_;
  RequestHandler on_request_;
  HWND window_ = nullptr;
  vision::Image frame_;
  std::string drawn_;  // what frame_ shows: the state and the sprites shown
  bool closing_ = false;
};

}  // namespace orvo::standin
