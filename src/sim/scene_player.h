#pragma once
// One program's window content played from a scene: the current state, the sprites shown, the
// text fields typed into, and the reactions to input and to the passing of game time. Timers
// fire lazily: whoever looks at the player (a capture, an input) first brings it up to the
// current game time, which keeps the simulation free of threads and exact under a manual clock.
//
// Not synchronised: its desktop calls it under its own lock.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop.h"
#include "sim/scene.h"
#include "vision/image.h"

namespace orvo::sim {

// The pixels of one sprite. A masked sprite (a text) draws only the pixels whose alpha is not 0.
struct SpriteImage {
  std::shared_ptr<const vision::Image> image;
  bool masked = false;
};

// What a reaction asks of the desktop around the player.
struct SceneRequests {
  int launch_client = 0;  // how many game clients to start: one for each launch that fired
  bool exit = false;
};

class ScenePlayer {
 public:
  // `images` holds one entry per sprite of the scene, in the scene's order.
  ScenePlayer(std::shared_ptr<const Scene> scene, std::vector<SpriteImage> images,
              std::int64_t now_ms);

  const Scene& scene() const { return *scene_; }
  int width() const { return scene_->width; }
  int height() const { return scene_->height; }

  // Fires the timers that are due by `now_ms`, each at its own due time.
  SceneRequests Advance(std::int64_t now_ms);
  // Reacts to one input event (positions in client pixels).
  SceneRequests Handle(const platform::InputEvent& event, std::int64_t now_ms);

  // Draws the client pixels of `clip` (clipped to the client area) into `out`, client pixel
  // (x, y) landing on out (x + dx, y + dy).
  void Render(const vision::Rect& clip, vision::Image& out, int dx, int dy) const;

  const std::string& state() const { return state_; }
  bool IsShown(const std::string& sprite_id) const;
  // Where a shown sprite is, in client pixels; empty rectangle when hidden or unknown.
  vision::Rect SpriteRect(const std::string& sprite_id) const;
  // The text of a field ("account"), as typed and edited so far.
  std::string Field(const std::string& name) const;
  // Every text typed, with the field it went into ("" when none had the focus).
  const std::vector<std::pair<std::string, std::string>>& typed() const { return typed_; }

 private:
  SceneRequests Fire(const Rule& rule, std::int64_t at_ms);
  SceneRequests FirstMatching(const platform::InputEvent& event, bool double_click,
                              std::int64_t now_ms);
  bool ClickHits(const Trigger& trigger, int x, int y) const;
  void Enter(const std::string& state, std::int64_t at_ms);
  int SpriteIndex(const std::string& id) const;
  void EditFocusedField(int key);

  std::shared_ptr<const Scene> scene_;
  std::vector<SpriteImage> images_;
  std::shared_ptr<const vision::Image> background_;
  std::string state_;
  std::int64_t entered_ms_ = 0;
  std::vector<bool> timer_fired_;
  std::vector<bool> shown_;
  int mouse_x_ = 0, mouse_y_ = 0;
  std::int64_t last_left_down_ms_ = -1'000'000;
  int last_left_x_ = -100, last_left_y_ = -100;
  std::string focus_;
  std::map<std::string, std::string> fields_;
  std::vector<std::pair<std::string, std::string>> typed_;
};

// The background of a scene's size and seed, made once and shared.
std::shared_ptr<const vision::Image> SharedBackground(int width, int height, std::uint32_t seed);

}  // namespace orvo::sim
