#pragma once
// A scene: what one simulated program shows in its window and how it reacts to input. A scene has
// sprites (a picture or a text at a place), states that show a set of sprites, and rules that
// react to clicks, keys, typed text and timers by changing state, showing or hiding sprites, or
// moving the typing focus. Scenes are loaded from JSON files (scene_loader.h).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vision/image.h"

namespace orvo::sim {

struct SpriteDef {
  enum class Kind { Picture, Text };
  std::string id;
  Kind kind = Kind::Picture;
  std::string picture;         // Picture: template name as the scripts write it ("a\\b.bmp")
  std::string text;            // Text: the words drawn with the dictionary's glyphs
  std::uint32_t colour = 0;    // Text: 0xRRGGBB
  int x = 0, y = 0;            // top-left corner in client pixels
};

enum class MouseButton { Left, Right, Double };

struct Trigger {
  enum class Kind { Click, Key, Typed, Timer, Wheel };
  Kind kind = Kind::Click;
  // Click: the button and the area, absolute or relative to a sprite's top-left corner (a rule
  // on a hidden sprite never fires).
  MouseButton button = MouseButton::Left;
  std::string sprite;
  vision::Rect area;
  // Key: virtual-key code, fired on key down.
  int key = 0;
  // Typed: any text, or only this text when set.
  std::optional<std::string> typed;
  // Timer: game milliseconds after entering the state.
  std::int64_t after_ms = 0;
};

struct Actions {
  std::optional<std::string> go;          // next state (its sprites replace the shown ones)
  std::vector<std::string> show, hide;    // sprite ids, applied after `go`
  std::optional<std::string> focus;       // the field that typed text goes into from now on
  bool launch_client = false;             // starts one game client (the launcher's button)
  bool exit = false;                      // ends the program (its windows go away)
};

struct Rule {
  Trigger when;
  Actions then;
};

struct State {
  std::string name;
  std::vector<std::string> sprites;  // shown on entering the state
  std::vector<Rule> rules;           // tried in order; the first that matches fires
};

struct Scene {
  std::string name;
  std::string file;                  // where it was loaded from, for messages
  int width = 1280, height = 800;    // client area
  std::uint32_t background_seed = 1;
  std::string start;
  std::vector<SpriteDef> sprites;    // in drawing order
  std::map<std::string, State> states;

  const SpriteDef* FindSprite(const std::string& id) const;
  // Pictures and texts the scene can draw, each once.
  std::vector<std::string> PictureNames() const;
  std::vector<std::string> Texts() const;
};

}  // namespace orvo::sim
