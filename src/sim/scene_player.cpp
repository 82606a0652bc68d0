#include "sim/scene_player.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <mutex>

#include "sim/sprite_art.h"

namespace orvo::sim {

namespace {

// As Windows decides a double click: the second press within 500 ms and 4 pixels of the first.
constexpr std::int64_t kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 4;

// Timers that keep re-entering states without time passing must not hang the desktop.
constexpr int kMaxTimerFiringsPerLook = 1000;

constexpr int kBackspace = 8;

vision::Rect Intersect(const vision::Rect& a, const vision::Rect& b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

void Merge(SceneRequests& into, const SceneRequests& more) {
  into.launch_client += more.launch_client;
  into.exit = into.exit || more.exit;
}

void PopLastCharacter(std::string& text) {
  while (!text.empty()) {
    const unsigned char c = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((c & 0xc0) != 0x80) break;  // stop after the first byte of a UTF-8 character
  }
}

}  // namespace

std::shared_ptr<const vision::Image> SharedBackground(int width, int height, std::uint32_t seed) {
  static std::mutex mutex;
  static std::map<std::tuple<int, int, std::uint32_t>, std::shared_ptr<const vision::Image>> made;
  std::lock_guard lock(mutex);
  auto& entry = made[{width, height, seed}];
  if (!entry) entry = std::make_shared<const vision::Image>(GenerateBackground(width, height, seed));
  return entry;
}

ScenePlayer::ScenePlayer(std::shared_ptr<const Scene> scene, std::vector<SpriteImage> images,
                         std::int64_t now_ms)
    : scene_(std::move(scene)),
      images_(std::move(images)),
      background_(SharedBackground(scene_->width, scene_->height, scene_->background_seed)),
      shown_(scene_->sprites.size(), false) {
  images_.resize(scene_->sprites.size());
  Enter(scene_->start, now_ms);
}

void ScenePlayer::Enter(const std::string& state, std::int64_t at_ms) {
  state_ = state;
  entered_ms_ = at_ms;
  const State& s = scene_->states.at(state);
  timer_fired_.assign(s.rules.size(), false);
  std::fill(shown_.begin(), shown_.end(), false);
  for (const std::string& id : s.sprites)
    if (int i = SpriteIndex(id); i >= 0) shown_[static_cast<std::size_t>(i)] = true;
}

int ScenePlayer::SpriteIndex(const std::string& id) const {
  for (std::size_t i = 0; i < scene_->sprites.size(); ++i)
    if (scene_->sprites[i].id == id) return static_cast<int>(i);
  return -1;
}

SceneRequests ScenePlayer::Fire(const Rule& rule, std::int64_t at_ms) {
  const Actions& a = rule.then;
  if (a.go) Enter(*a.go, at_ms);
  for (const std::string& id : a.show)
    if (int i = SpriteIndex(id); i >= 0) shown_[static_cast<std::size_t>(i)] = true;
  for (const std::string& id : a.hide)
    if (int i = SpriteIndex(id); i >= 0) shown_[static_cast<std::size_t>(i)] = false;
  if (a.focus) focus_ = *a.focus;
  return {a.launch_client ? 1 : 0, a.exit};
}

SceneRequests ScenePlayer::Advance(std::int64_t now_ms) {
  SceneRequests requests;
  for (int firing = 0; firing < kMaxTimerFiringsPerLook; ++firing) {
    const State& s = scene_->states.at(state_);
    const Rule* due = nullptr;
    std::size_t due_index = 0;
    for (std::size_t i = 0; i < s.rules.size(); ++i) {
      const Trigger& t = s.rules[i].when;
      if (t.kind != Trigger::Kind::Timer || timer_fired_[i]) continue;
      if (entered_ms_ + t.after_ms > now_ms) continue;
      if (due == nullptr || t.after_ms < due->when.after_ms) {
        due = &s.rules[i];
        due_index = i;
      }
    }
    if (due == nullptr) break;
    timer_fired_[due_index] = true;
    Merge(requests, Fire(*due, entered_ms_ + due->when.after_ms));
    if (requests.exit) break;  // the program has ended: its later timers never come
  }
  return requests;
}

bool ScenePlayer::ClickHits(const Trigger& trigger, int x, int y) const {
  vision::Rect area = trigger.area;
  if (!trigger.sprite.empty()) {
    const int i = SpriteIndex(trigger.sprite);
    if (i < 0 || !shown_[static_cast<std::size_t>(i)]) return false;
    const SpriteDef& sprite = scene_->sprites[static_cast<std::size_t>(i)];
    area = {area.x1 + sprite.x, area.y1 + sprite.y, area.x2 + sprite.x, area.y2 + sprite.y};
  }
  return x >= area.x1 && x <= area.x2 && y >= area.y1 && y <= area.y2;
}

SceneRequests ScenePlayer::FirstMatching(const platform::InputEvent& event, bool double_click,
                                         std::int64_t now_ms) {
  using Kind = platform::InputEvent::Kind;
  const State& s = scene_->states.at(state_);
  for (const Rule& rule : s.rules) {
    const Trigger& t = rule.when;
    bool hit = false;
    switch (t.kind) {
      case Trigger::Kind::Click:
        if (event.kind == Kind::LeftDown)
          hit = (t.button == MouseButton::Left || (t.button == MouseButton::Double && double_click)) &&
                ClickHits(t, mouse_x_, mouse_y_);
        else if (event.kind == Kind::RightDown)
          hit = t.button == MouseButton::Right && ClickHits(t, mouse_x_, mouse_y_);
        break;
      case Trigger::Kind::Key:
        hit = event.kind == Kind::KeyDown && event.key == t.key;
        break;
      case Trigger::Kind::Typed:
        hit = event.kind == Kind::Text && (!t.typed || *t.typed == event.text);
        break;
      case Trigger::Kind::Wheel:
        hit = event.kind == Kind::WheelDown;
        break;
      case Trigger::Kind::Timer:
        break;
    }
    if (hit) return Fire(rule, now_ms);
  }
  return {};
}

void ScenePlayer::EditFocusedField(int key) {
  // The caret stays at the end of the field, so Delete has nothing after it to remove.
  if (key == kBackspace && !focus_.empty()) PopLastCharacter(fields_[focus_]);
}

SceneRequests ScenePlayer::Handle(const platform::InputEvent& event, std::int64_t now_ms) {
  using Kind = platform::InputEvent::Kind;
  SceneRequests requests = Advance(now_ms);
  if (requests.exit) return requests;  // ended before the event came
  bool double_click = false;
  switch (event.kind) {
    case Kind::MouseMove:
      mouse_x_ = event.x;
      mouse_y_ = event.y;
      return requests;
    case Kind::LeftDown:
      double_click = now_ms - last_left_down_ms_ <= kDoubleClickMs &&
                     std::abs(mouse_x_ - last_left_x_) <= kDoubleClickDistance &&
                     std::abs(mouse_y_ - last_left_y_) <= kDoubleClickDistance;
      // A third press starts a new pair, as in Windows.
      last_left_down_ms_ = double_click ? -1'000'000 : now_ms;
      last_left_x_ = mouse_x_;
      last_left_y_ = mouse_y_;
      break;
    case Kind::KeyDown:
      EditFocusedField(event.key);
      break;
    case Kind::Text:
      if (!focus_.empty()) fields_[focus_] += event.text;
      typed_.emplace_back(focus_, event.text);
      break;
    default:
      break;
  }
  Merge(requests, FirstMatching(event, double_click, now_ms));
  return requests;
}

void ScenePlayer::Render(const vision::Rect& clip, vision::Image& out, int dx, int dy) const {
  const vision::Rect area = Intersect(clip, {0, 0, width() - 1, height() - 1});
  if (area.empty()) return;
  const std::size_t row_bytes = std::size_t(area.width()) * sizeof(std::uint32_t);
  for (int y = area.y1; y <= area.y2; ++y)
    std::memcpy(out.row(y + dy) + area.x1 + dx, background_->row(y) + area.x1, row_bytes);
  for (std::size_t i = 0; i < images_.size(); ++i) {
    if (!shown_[i] || !images_[i].image) continue;
    const SpriteDef& sprite = scene_->sprites[i];
    const vision::Image& image = *images_[i].image;
    const vision::Rect part = Intersect(
        area, {sprite.x, sprite.y, sprite.x + image.width - 1, sprite.y + image.height - 1});
    if (part.empty()) continue;
    for (int y = part.y1; y <= part.y2; ++y) {
      const std::uint32_t* from = image.row(y - sprite.y) + (part.x1 - sprite.x);
      std::uint32_t* to = out.row(y + dy) + part.x1 + dx;
      if (!images_[i].masked) {
        std::memcpy(to, from, std::size_t(part.width()) * sizeof(std::uint32_t));
        continue;
      }
      for (int x = 0; x < part.width(); ++x)
        if ((from[x] >> 24) != 0) to[x] = from[x] | 0xff000000u;
    }
  }
}

bool ScenePlayer::IsShown(const std::string& sprite_id) const {
  const int i = SpriteIndex(sprite_id);
  return i >= 0 && shown_[static_cast<std::size_t>(i)];
}

vision::Rect ScenePlayer::SpriteRect(const std::string& sprite_id) const {
  const int i = SpriteIndex(sprite_id);
  if (i < 0 || !shown_[static_cast<std::size_t>(i)] || !images_[static_cast<std::size_t>(i)].image)
    return {0, 0, -1, -1};
  const SpriteDef& s = scene_->sprites[static_cast<std::size_t>(i)];
  const vision::Image& image = *images_[static_cast<std::size_t>(i)].image;
  return {s.x, s.y, s.x + image.width - 1, s.y + image.height - 1};
}

std::string ScenePlayer::Field(const std::string& name) const {
  auto it = fields_.find(name);
  return it == fields_.end() ? std::string() : it->second;
}

}  // namespace orvo::sim
