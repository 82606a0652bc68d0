#include "support/scene.h"

#include <algorithm>

#include "base/clock.h"
#include "plugin/plugin_object.h"
#include "text/text.h"

namespace orvo::testing {

// ---- Rule ----

Rule& Rule::Show(std::string sprite) {
  effects_.push_back({delay_, Kind::Show, std::move(sprite), 0, 0, {}});
  return *this;
}
Rule& Rule::Hide(std::string sprite) {
  effects_.push_back({delay_, Kind::Hide, std::move(sprite), 0, 0, {}});
  return *this;
}
Rule& Rule::HideClicked() {
  effects_.push_back({delay_, Kind::HideClicked, {}, 0, 0, {}});
  return *this;
}
Rule& Rule::Place(std::string sprite, int x, int y) {
  effects_.push_back({delay_, Kind::Place, std::move(sprite), x, y, {}});
  return *this;
}
Rule& Rule::Do(std::function<void()> action) {
  effects_.push_back({delay_, Kind::Do, {}, 0, 0, std::move(action)});
  return *this;
}
Rule& Rule::After(std::int64_t ms) {
  delay_ += ms;
  return *this;
}
Rule& Rule::Nth(int n) {
  nth_ = n;
  return *this;
}

// ---- SpriteRef ----

SpriteRef& SpriteRef::Hidden() {
  std::lock_guard lock(scene_.mutex_);
  scene_.sprites_[index_].visible = false;
  return *this;
}
SpriteRef& SpriteRef::Size(int width, int height) {
  std::lock_guard lock(scene_.mutex_);
  scene_.sprites_[index_].width = width;
  scene_.sprites_[index_].height = height;
  return *this;
}
SpriteRef& SpriteRef::Match(double score) {
  std::lock_guard lock(scene_.mutex_);
  scene_.sprites_[index_].match = score;
  return *this;
}
SpriteRef& SpriteRef::As(std::string label) {
  std::lock_guard lock(scene_.mutex_);
  scene_.sprites_[index_].label = std::move(label);
  return *this;
}

// ---- Scene: set-up ----

SpriteRef Scene::Add(std::string name, int x, int y) {
  std::lock_guard lock(mutex_);
  Sprite sprite;
  sprite.name = std::move(name);
  sprite.x = x;
  sprite.y = y;
  sprites_.push_back(std::move(sprite));
  return SpriteRef(*this, sprites_.size() - 1);
}

SpriteRef Scene::AddButton(std::string name, int x, int y) {
  OnClick(name).HideClicked();
  return Add(std::move(name), x, y);
}

Rule& Scene::NewRule(Trigger trigger) {
  std::lock_guard lock(mutex_);
  rules_.push_back(std::make_unique<Rule>());
  rules_.back()->trigger_ = trigger;
  if (trigger == Trigger::Time) has_pending_ = true;
  return *rules_.back();
}

Rule& Scene::OnClick(std::string sprite) {
  Rule& rule = NewRule(Trigger::LeftClick);
  rule.key_ = std::move(sprite);
  return rule;
}
Rule& Scene::OnClickIn(Region area) {
  Rule& rule = NewRule(Trigger::LeftClick);
  rule.area_ = area;
  return rule;
}
Rule& Scene::OnRightClick(std::string sprite) {
  Rule& rule = NewRule(Trigger::RightClick);
  rule.key_ = std::move(sprite);
  return rule;
}
Rule& Scene::OnDoubleClick(std::string sprite) {
  Rule& rule = NewRule(Trigger::DoubleClick);
  rule.key_ = std::move(sprite);
  return rule;
}
Rule& Scene::OnWheel() {
  return NewRule(Trigger::Wheel);
}
Rule& Scene::OnKey(int virtual_key) {
  Rule& rule = NewRule(Trigger::Key);
  rule.vk_ = virtual_key;
  return rule;
}
Rule& Scene::OnType(std::string text) {
  Rule& rule = NewRule(Trigger::Type);
  rule.key_ = std::move(text);
  return rule;
}
Rule& Scene::OnSearch(std::string pictures) {
  Rule& rule = NewRule(Trigger::Search);
  rule.key_ = std::move(pictures);
  return rule;
}
Rule& Scene::At(std::int64_t game_ms) {
  Rule& rule = NewRule(Trigger::Time);
  rule.at_ = game_ms;
  return rule;
}

void Scene::SetVisible(const std::string& sprite, bool visible) {
  for (Sprite& s : sprites_)
    if (s.Is(sprite)) s.visible = visible;
}

void Scene::Show(const std::string& sprite) {
  std::lock_guard lock(mutex_);
  SetVisible(sprite, true);
}
void Scene::Hide(const std::string& sprite) {
  std::lock_guard lock(mutex_);
  SetVisible(sprite, false);
}
bool Scene::Visible(const std::string& sprite) const {
  std::lock_guard lock(mutex_);
  return std::any_of(sprites_.begin(), sprites_.end(),
                     [&](const Sprite& s) { return s.Is(sprite) && s.visible; });
}
void Scene::SetBindResult(int result) {
  std::lock_guard lock(mutex_);
  bind_result_ = result;
}
int Scene::BindResult() const {
  std::lock_guard lock(mutex_);
  return bind_result_;
}

// ---- Scene: rules at work ----

void Scene::Run(Actions& actions) {
  for (auto& action : actions) action();
}

void Scene::ApplyLocked(const Rule::Effect& effect, std::optional<std::size_t> clicked,
                        Actions& actions) {
  switch (effect.kind) {
    case Rule::Kind::Show:
      SetVisible(effect.sprite, true);
      break;
    case Rule::Kind::Hide:
      SetVisible(effect.sprite, false);
      break;
    case Rule::Kind::HideClicked:
      if (clicked) sprites_[*clicked].visible = false;
      break;
    case Rule::Kind::Place:
      for (Sprite& s : sprites_) {
        if (!s.Is(effect.sprite)) continue;
        s.x = effect.x;
        s.y = effect.y;
      }
      break;
    case Rule::Kind::Do:
      actions.push_back(effect.action);
      break;
  }
}

void Scene::Fire(Rule& rule, std::int64_t now, std::optional<std::size_t> clicked,
                 Actions& actions) {
  ++rule.seen_;
  if (rule.nth_ != 0 && rule.seen_ != rule.nth_) return;
  const std::int64_t base = rule.trigger_ == Trigger::Time ? rule.at_ : now;
  for (const Rule::Effect& effect : rule.effects_) {
    const std::int64_t due = base + effect.delay;
    if (due <= now) {
      ApplyLocked(effect, clicked, actions);
    } else {
      pending_.push_back({due, order_++, effect, clicked});
      has_pending_ = true;
    }
  }
}

void Scene::ApplyDueLocked(std::int64_t now, Actions& actions) {
  if (!has_pending_) return;
  bool waiting = false;
  for (auto& rule : rules_) {
    if (rule->trigger_ != Trigger::Time || rule->seen_ > 0) continue;
    if (rule->at_ <= now) {
      Fire(*rule, now, std::nullopt, actions);
    } else {
      waiting = true;
    }
  }
  std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  std::size_t applied = 0;
  while (applied < pending_.size() && pending_[applied].due <= now) {
    ApplyLocked(pending_[applied].effect, pending_[applied].clicked, actions);
    ++applied;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));
  has_pending_ = waiting || !pending_.empty();
}

void Scene::ApplyDue(std::int64_t now) {
  if (!has_pending_) return;
  Actions actions;
  {
    std::lock_guard lock(mutex_);
    ApplyDueLocked(now, actions);
  }
  Run(actions);
}

namespace {
// Whether `a` comes before `b` when scanning in `direction`.
bool ScansBefore(const Sprite& a, const Sprite& b, int direction) {
  const bool bottom_up = direction == 1 || direction == 3;
  const bool right_to_left = direction == 2 || direction == 3;
  if (a.y != b.y) return bottom_up ? a.y > b.y : a.y < b.y;
  return right_to_left ? a.x > b.x : a.x < b.x;
}

bool Inside(const Sprite& s, const Region& r) {
  return s.x >= r.x1 && s.x <= r.x2 && s.y >= r.y1 && s.y <= r.y2;
}
}  // namespace

std::string Scene::Find(const Region& region, const std::string& pictures, double similarity,
                        int direction, std::int64_t now) {
  Actions actions;
  std::string result = plugin::kNotFound;
  {
    std::lock_guard lock(mutex_);
    ApplyDueLocked(now, actions);
    const std::vector<std::string> names = text::Split(pictures, "|");
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i].empty()) continue;
      const Sprite* best = nullptr;
      for (const Sprite& s : sprites_) {
        if (!s.visible || s.name != names[i] || !Inside(s, region) || similarity > s.match)
          continue;
        if (best == nullptr || ScansBefore(s, *best, direction)) best = &s;
      }
      if (best != nullptr) {
        result = std::to_string(i) + "|" + std::to_string(best->x) + "|" + std::to_string(best->y);
        break;
      }
    }
  }
  Run(actions);
  return result;
}

void Scene::Move(const Point& p, std::int64_t now) {
  Actions actions;
  {
    std::lock_guard lock(mutex_);
    ApplyDueLocked(now, actions);
    mouse_ = p;
  }
  Run(actions);
}

Point Scene::Mouse() const {
  std::lock_guard lock(mutex_);
  return mouse_;
}

void Scene::Click(Trigger button, std::int64_t now) {
  Actions actions;
  {
    std::lock_guard lock(mutex_);
    ApplyDueLocked(now, actions);
    // Which rules a click fires is decided on the screen as it was clicked.
    std::vector<std::pair<Rule*, std::optional<std::size_t>>> fired;
    for (auto& rule : rules_) {
      if (rule->trigger_ != button) continue;
      if (rule->area_) {
        const Region& a = *rule->area_;
        if (mouse_.x >= a.x1 && mouse_.x <= a.x2 && mouse_.y >= a.y1 && mouse_.y <= a.y2)
          fired.emplace_back(rule.get(), std::nullopt);
        continue;
      }
      for (std::size_t i = 0; i < sprites_.size(); ++i) {
        const Sprite& s = sprites_[i];
        if (s.visible && s.Is(rule->key_) && s.Contains(mouse_)) {
          fired.emplace_back(rule.get(), i);
          break;
        }
      }
    }
    for (auto& [rule, clicked] : fired) Fire(*rule, now, clicked, actions);
  }
  Run(actions);
}

void Scene::Wheel(std::int64_t now) {
  Actions actions;
  {
    std::lock_guard lock(mutex_);
    ApplyDueLocked(now, actions);
    for (auto& rule : rules_)
      if (rule->trigger_ == Trigger::Wheel) Fire(*rule, now, std::nullopt, actions);
  }
  Run(actions);
}

void Scene::Key(int virtual_key, std::int64_t now) {
  Actions actions;
  {
    std::lock_guard lock(mutex_);
    ApplyDueLocked(now, actions);
    for (auto& rule : rules_)
      if (rule->trigger_ == Trigger::Key && rule->vk_ == virtual_key)
        Fire(*rule, now, std::nullopt, actions);
  }
  Run(actions);
}

void Scene::Type(const std::string& text, std::int64_t now) {
  Actions actions;
  {
    std::lock_guard lock(mutex_);
    ApplyDueLocked(now, actions);
    for (auto& rule : rules_)
      if (rule->trigger_ == Trigger::Type && (rule->key_.empty() || rule->key_ == text))
        Fire(*rule, now, std::nullopt, actions);
  }
  Run(actions);
}

void Scene::Searched(const std::string& pictures, std::int64_t now) {
  Actions actions;
  {
    std::lock_guard lock(mutex_);
    for (auto& rule : rules_)
      if (rule->trigger_ == Trigger::Search && rule->key_ == pictures)
        Fire(*rule, now, std::nullopt, actions);
  }
  Run(actions);
}

// ---- ScenePlugin ----

namespace {
std::int64_t Now() {
  return runtime::CurrentClock().NowMs();
}
}  // namespace

TraceEvent ScenePlugin::Event(Op op) const {
  TraceEvent e;
  e.at_ms = Now();
  e.slot = slot_;
  e.op = op;
  return e;
}

std::string ScenePlugin::FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures,
                                  const std::string& delta, double similarity, int direction) {
  const Region region{x1, y1, x2, y2};
  TraceEvent e = Event(Op::Find);
  e.result = scene_.Find(region, pictures, similarity, direction, e.at_ms);
  e.text = pictures;
  e.region = region;
  e.delta = delta;
  e.similarity = similarity;
  e.direction = direction;
  std::string result = e.result;
  trace_.Add(std::move(e));
  scene_.Searched(pictures, Now());
  return result;
}

std::string ScenePlugin::FindStrE(int x1, int y1, int x2, int y2, const std::string& text,
                                  const std::string& colours, double similarity) {
  const Region region{x1, y1, x2, y2};
  TraceEvent e = Event(Op::FindText);
  e.result = scene_.Find(region, text, similarity, 0, e.at_ms);
  e.text = text;
  e.region = region;
  e.delta = colours;
  e.similarity = similarity;
  std::string result = e.result;
  trace_.Add(std::move(e));
  return result;
}

int ScenePlugin::MoveTo(int x, int y) {
  TraceEvent e = Event(Op::Move);
  e.point = {x, y};
  scene_.Move(e.point, e.at_ms);
  trace_.Add(std::move(e));
  return 1;
}

int ScenePlugin::Click(Op op, Trigger trigger) {
  TraceEvent e = Event(op);
  e.point = scene_.Mouse();
  trace_.Add(e);
  scene_.Click(trigger, e.at_ms);
  return 1;
}

int ScenePlugin::LeftClick() {
  return Click(Op::LeftClick, Trigger::LeftClick);
}
int ScenePlugin::RightClick() {
  return Click(Op::RightClick, Trigger::RightClick);
}
int ScenePlugin::LeftDoubleClick() {
  return Click(Op::DoubleClick, Trigger::DoubleClick);
}

int ScenePlugin::WheelDown() {
  TraceEvent e = Event(Op::Wheel);
  e.point = scene_.Mouse();
  trace_.Add(e);
  scene_.Wheel(e.at_ms);
  return 1;
}

int ScenePlugin::KeyPress(int virtual_key) {
  TraceEvent e = Event(Op::KeyPress);
  e.key = virtual_key;
  trace_.Add(e);
  scene_.Key(virtual_key, e.at_ms);
  return 1;
}

int ScenePlugin::KeyDown(int virtual_key) {
  TraceEvent e = Event(Op::KeyDown);
  e.key = virtual_key;
  trace_.Add(e);
  scene_.Key(virtual_key, e.at_ms);
  return 1;
}

int ScenePlugin::KeyUp(int virtual_key) {
  TraceEvent e = Event(Op::KeyUp);
  e.key = virtual_key;
  trace_.Add(std::move(e));
  return 1;
}

int ScenePlugin::SendString(plugin::WindowHandle window, const std::string& text) {
  TraceEvent e = Event(Op::Type);
  e.text = text;
  e.window = window;
  trace_.Add(e);
  scene_.Type(text, e.at_ms);
  return 1;
}

int ScenePlugin::BindWindowEx(plugin::WindowHandle window, const std::string& display,
                              const std::string& mouse, const std::string& keypad,
                              const std::string& public_mode, int mode) {
  TraceEvent e = Event(Op::Setup);
  e.text = "BindWindowEx " + std::to_string(window) + " " + display + " " + mouse + " " + keypad +
           " " + public_mode + " " + std::to_string(mode);
  trace_.Add(std::move(e));
  return scene_.BindResult();
}

std::string ScenePlugin::Ver() {
  return plugin::kRequiredVersion;
}

}  // namespace orvo::testing
