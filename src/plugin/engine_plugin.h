#pragma once
// Orvo's own implementation of the automation component's operations, over any Desktop: picture
// and text searches on captured pixels with the vision engine, and mouse and keyboard input as
// Desktop input events. The backend of the simulated desktop, and usable on the real one.
//
// Binding. BindWindowEx(window, display, mouse, keypad, public, mode) binds to a window that
// exists and answers 1; otherwise it answers 0 and keeps the earlier binding. The mode texts are
// checked, not acted on: every mode captures the window's own client area (uncovered) and
// delivers input to the window, as the component's background modes do. Accepted:
//   display  "normal", "gdi", "gdi2", "dx", "dx2", "dx3"
//   mouse    "normal", "windows", "windows2", "windows3", "dx", "dx2", or items "dx.mouse.…"
//            joined by "|"
//   keypad   "normal", "windows", "dx", or items "dx.keypad.…" joined by "|"
//   public   empty, or items "dx.public.…" joined by "|"
//   mode     0–7, 11, 13, 101, 103
// Unbound, searches capture the screen and input goes to the screen (the window under the
// mouse; keys to the front window). SendString types only into the window it names: with
// window 0 it sends nothing and answers 0.
//
// Searches capture only the searched rectangle (clipped to the client area) and report
// positions in client pixels. Picture names are relative to the path of SetPath (the current
// folder before it), looked up as Windows does, and read once per folder for every instance of
// the process. SetDict(index, file) loads a dictionary (index 0–9, the file relative to the
// path); FindStrE uses dictionary 0.
//
// Pace (frame_pacing.h): a search of a bound window first waits for a frame newer than the one
// its previous search used (at most 60 a second of the game clock); KeyPress, LeftClick and
// RightClick hold the key or button down for 30 to 60 ms of the clock. A forced end of the
// calling thread ends either wait at once (a held key or button is released first).
//
// Thread-safe: a worker and its support threads share one instance. The events of one click or
// key press are never interleaved with another thread's.

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "platform/desktop.h"
#include "plugin/frame_pacing.h"
#include "plugin/plugin.h"
#include "plugin/plugin_object.h"

namespace orvo::vision {
class TemplateLibrary;
class Dictionary;
}  // namespace orvo::vision

namespace orvo::plugin {

inline constexpr const char* kEngineVersion = "7.2450";

class EnginePlugin : public Plugin {
 public:
  // `clock` paces searches and holds presses (the process's clock when null).
  explicit EnginePlugin(platform::Desktop& desktop, runtime::Clock* clock = nullptr);
  ~EnginePlugin() override;

  std::string FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures,
                       const std::string& delta, double similarity, int direction) override;
  std::string FindStrE(int x1, int y1, int x2, int y2, const std::string& text,
                       const std::string& colours, double similarity) override;
  int MoveTo(int x, int y) override;
  int LeftClick() override;
  int RightClick() override;
  int LeftDoubleClick() override;
  int WheelDown() override;
  int KeyPress(int virtual_key) override;
  int KeyDown(int virtual_key) override;
  int KeyUp(int virtual_key) override;
  int SendString(WindowHandle window, const std::string& text) override;
  int SetPath(const std::string& path) override;
  int SetDict(int index, const std::string& file) override;
  int BindWindowEx(WindowHandle window, const std::string& display, const std::string& mouse,
                   const std::string& keypad, const std::string& public_mode, int mode) override;
  std::string Ver() override;

  // The bound window (0 when unbound).
  WindowHandle bound() const;
  // The dictionary SetDict gave `index`; nullptr when none. Objects that set the same unchanged
  // file share one.
  std::shared_ptr<const vision::Dictionary> LoadedDictionary(int index) const;

 private:
  using Kind = platform::InputEvent::Kind;
  int Send(std::initializer_list<Kind> kinds, int key = 0);
  // `down`, a hold, then `up`, as one piece of input.
  int Press(Kind down, Kind up, int key = 0);
  runtime::Clock& GameClock() const;
  // The window a search captures, after waiting for a new frame of it when one is bound.
  WindowHandle WindowForSearch();
  std::shared_ptr<vision::TemplateLibrary> Library() const;

  platform::Desktop& desktop_;
  runtime::Clock* const clock_;
  FramePacer pacer_;
  mutable std::mutex mutex_;
  WindowHandle bound_ = 0;
  std::string path_;
  std::shared_ptr<vision::TemplateLibrary> library_;
  std::array<std::shared_ptr<const vision::Dictionary>, 10> dictionaries_;
  std::mutex input_mutex_;
};

// Whether BindWindowEx accepts these mode texts (see above).
bool ValidBindModes(const std::string& display, const std::string& mouse,
                    const std::string& keypad, const std::string& public_mode, int mode);

// Makes EnginePlugin instances over one desktop.
class EnginePluginFactory : public PluginFactory {
 public:
  explicit EnginePluginFactory(platform::Desktop& desktop, runtime::Clock* clock = nullptr)
      : desktop_(desktop), clock_(clock) {}
  std::unique_ptr<Plugin> Create(int slot) override;
  // The engine is part of Orvo and always has the required version: nothing to install.
  void InstallComponent() override {}

 private:
  platform::Desktop& desktop_;
  runtime::Clock* const clock_;
};

}  // namespace orvo::plugin
