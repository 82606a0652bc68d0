#pragma once
// The automation component's operations, listed once, under the component's own method names.
// Every backend and wrapper is built from this list: the Plugin interface, the forwarding of
// PluginObject, the trace, the recording backend, the COM backend and the test fakes. A new
// operation is one entry here plus its implementation in the engine (and in the scene fake of
// the tests when it should act on the scene).
//
// ORVO_PLUGIN_OPERATIONS(X) expands X(Result, Name, (parameters), (arguments), failed) once per
// operation; `failed` is what a call answers when it cannot be made (no instance, or the
// component refused the call). The types are spelled as inside namespace orvo::plugin.
//
// Coordinates are client pixels of the bound window, or screen pixels when nothing is bound. A
// rectangle is x1, y1, x2, y2, both corners included.

#define ORVO_PLUGIN_OPERATIONS(X)                                                                \
  /* Searches the rectangle for the first template of `pictures` ("a.bmp|b.bmp|…", relative to  \
     the picture path) that matches; returns "index|x|y" or "-1|-1|-1". `delta` is the allowed  \
     colour difference per channel as six hex digits ("050505"), `similarity` in 0..1,          \
     `direction` 0..3. */                                                                        \
  X(std::string, FindPicE,                                                                       \
    (int x1, int y1, int x2, int y2, const std::string& pictures, const std::string& delta,      \
     double similarity, int direction),                                                          \
    (x1, y1, x2, y2, pictures, delta, similarity, direction), kNotFound)                         \
  /* Looks up the words of `text` ("a|b") in dictionary 0 inside the rectangle; `colours` is    \
     "RRGGBB-DRDGDB" joined by "|". Same result form as FindPicE. */                             \
  X(std::string, FindStrE,                                                                       \
    (int x1, int y1, int x2, int y2, const std::string& text, const std::string& colours,        \
     double similarity),                                                                         \
    (x1, y1, x2, y2, text, colours, similarity), kNotFound)                                      \
  X(int, MoveTo, (int x, int y), (x, y), 0)                                                      \
  X(int, LeftClick, (), (), 0)                                                                   \
  X(int, RightClick, (), (), 0)                                                                  \
  X(int, LeftDoubleClick, (), (), 0)                                                             \
  X(int, WheelDown, (), (), 0)                                                                   \
  X(int, KeyPress, (int virtual_key), (virtual_key), 0)                                          \
  X(int, KeyDown, (int virtual_key), (virtual_key), 0)                                           \
  X(int, KeyUp, (int virtual_key), (virtual_key), 0)                                             \
  X(int, SendString, (WindowHandle window, const std::string& text), (window, text), 0)          \
  X(int, SetPath, (const std::string& path), (path), 0)                                          \
  X(int, SetDict, (int index, const std::string& file), (index, file), 0)                        \
  /* Returns 1 when bound. */                                                                    \
  X(int, BindWindowEx,                                                                           \
    (WindowHandle window, const std::string& display, const std::string& mouse,                  \
     const std::string& keypad, const std::string& public_mode, int mode),                       \
    (window, display, mouse, keypad, public_mode, mode), 0)                                      \
  X(std::string, Ver, (), (), std::string())

// The arguments of a list entry with a comma before them, or nothing when there are none:
// f(a ORVO_PLUGIN_AND_ARGUMENTS (x, y)) is f(a, x, y), and f(a ORVO_PLUGIN_AND_ARGUMENTS ()) is f(a).
#define ORVO_PLUGIN_AND_ARGUMENTS(...) __VA_OPT__(, ) __VA_ARGS__
