#pragma once
// A symbolic game screen for script tests: named sprites (template names exactly as the scripts
// write them, e.g. "确定.bmp" or R"(日常活动\\日常活动.bmp)") at positions, shown or hidden, and
// rules that change them when the script clicks, presses keys, types, searches or when game time
// passes. A ScenePlugin answers a slot's plugin calls from its scene and records them in the
// shared Trace.
//
//   Scene& s = SceneOf(1);
//   s.AddButton("确定.bmp", 500, 400);                 // hides itself when left-clicked
//   s.Add("a11.bmp", 300, 200).Hidden();
//   s.OnRightClick("蜻蜓.bmp").After(300).Show("a11.bmp");
//   s.OnKey(77).Show("地图显.bmp");
//   s.OnWheel().Nth(2).Show("列表项.bmp");           // the second wheel step scrolls it in
//   s.At(5000).Do([&] { StopSlot(1); });
//
// A search answers "index|x|y" for the first template of its list (in list order) that has a
// visible sprite whose top-left corner lies inside the searched rectangle (corners included);
// among several such sprites of one template it takes the first in the search direction
// (0: rows top to bottom, each left to right; 1: rows bottom to top; 2: rows top to bottom, each
// right to left; 3: rows bottom to top, each right to left). Empty names never match. The
// colour delta is ignored; a sprite is found only when the search's similarity is at most the
// sprite's match score (1 unless set).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "plugin/generic_plugin.h"
#include "plugin/plugin.h"
#include "support/trace.h"

namespace orvo::testing {

class Scene;

enum class Trigger { LeftClick, RightClick, DoubleClick, Wheel, Key, Type, Search, Time };

// What happens when a trigger fires. Effects run in order; After(ms) delays the effects that
// follow it (delays add up).
class Rule {
 public:
  Rule& Show(std::string sprite);
  Rule& Hide(std::string sprite);
  // Hides the sprite that was clicked (click rules only).
  Rule& HideClicked();
  // Moves a sprite's top-left corner.
  Rule& Place(std::string sprite, int x, int y);
  // Anything else, e.g. telling the slot to stop. Runs outside the scene's lock.
  Rule& Do(std::function<void()> action);
  Rule& After(std::int64_t ms);
  // Fires only on the n-th occurrence of its trigger (1-based); Once() is Nth(1).
  Rule& Nth(int n);
  Rule& Once() { return Nth(1); }

 private:
  friend class Scene;
  enum class Kind { Show, Hide, HideClicked, Place, Do };
  struct Effect {
    std::int64_t delay = 0;
    Kind kind = Kind::Show;
    std::string sprite;
    int x = 0, y = 0;
    std::function<void()> action;
  };

  Trigger trigger_ = Trigger::Time;
  std::string key_;             // sprite (clicks), text (Type, empty: any), template list (Search)
  std::optional<Region> area_;  // clicks inside a rectangle instead of a sprite
  int vk_ = 0;
  std::int64_t at_ = 0;
  int nth_ = 0;  // 0: every time
  int seen_ = 0;
  std::int64_t delay_ = 0;
  std::vector<Effect> effects_;
};

struct Sprite {
  std::string name;   // the template name
  std::string label;  // a second name for rules (two sprites of one template); empty: none
  int x = 0, y = 0, width = 40, height = 20;
  bool visible = true;
  double match = 1.0;

  bool Is(const std::string& key) const { return key == name || (!label.empty() && key == label); }
  bool Contains(const Point& p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
};

// A handle to set up one sprite just added.
class SpriteRef {
 public:
  SpriteRef(Scene& scene, std::size_t index) : scene_(scene), index_(index) {}
  SpriteRef& Hidden();
  SpriteRef& Size(int width, int height);
  // The sprite is found only by searches whose similarity is at most `score`.
  SpriteRef& Match(double score);
  // Names this sprite for rules when several sprites share a template.
  SpriteRef& As(std::string label);

 private:
  Scene& scene_;
  std::size_t index_;
};

class Scene {
 public:
  SpriteRef Add(std::string name, int x, int y);
  // A visible sprite that hides itself when left-clicked (a dialog button).
  SpriteRef AddButton(std::string name, int x, int y);

  Rule& OnClick(std::string sprite);
  Rule& OnClickIn(Region area);
  Rule& OnRightClick(std::string sprite);
  Rule& OnDoubleClick(std::string sprite);
  Rule& OnWheel();                       // a wheel step down, wherever the mouse is
  Rule& OnKey(int virtual_key);          // KeyPress or KeyDown
  Rule& OnType(std::string text = {});   // SendString of exactly that text; empty: any text
  Rule& OnSearch(std::string pictures);  // after a FindPicE of exactly that list is answered
  Rule& At(std::int64_t game_ms);        // when game time reaches it

  void Show(const std::string& sprite);
  void Hide(const std::string& sprite);
  bool Visible(const std::string& sprite) const;
  // What BindWindowEx answers (1: bound).
  void SetBindResult(int result);

  // Plugin calls (from ScenePlugin). Each applies the timed changes due by `now` first.
  std::string Find(const Region& region, const std::string& pictures, double similarity,
                   int direction, std::int64_t now);
  void Move(const Point& p, std::int64_t now);
  Point Mouse() const;
  void Click(Trigger button, std::int64_t now);
  void Wheel(std::int64_t now);
  void Key(int virtual_key, std::int64_t now);
  void Type(const std::string& text, std::int64_t now);
  void Searched(const std::string& pictures, std::int64_t now);
  int BindResult() const;

  // Applies the timed changes due by `now` (the fixture calls it whenever game time moves).
  void ApplyDue(std::int64_t now);

 private:
  friend class SpriteRef;
  struct Pending {
    std::int64_t due;
    std::uint64_t order;
    Rule::Effect effect;
    std::optional<std::size_t> clicked;
  };
  using Actions = std::vector<std::function<void()>>;

  Rule& NewRule(Trigger trigger);
  void Fire(Rule& rule, std::int64_t now, std::optional<std::size_t> clicked, Actions& actions);
  void ApplyLocked(const Rule::Effect& effect, std::optional<std::size_t> clicked,
                   Actions& actions);
  void ApplyDueLocked(std::int64_t now, Actions& actions);
  void SetVisible(const std::string& sprite, bool visible);
  static void Run(Actions& actions);

  mutable std::mutex mutex_;
  std::vector<Sprite> sprites_;
  std::vector<std::unique_ptr<Rule>> rules_;
  std::vector<Pending> pending_;
  std::atomic<bool> has_pending_{false};
  std::uint64_t order_ = 0;
  Point mouse_{0, 0};
  int bind_result_ = 1;
};

// The plugin of one slot over its scene; every call is recorded in the trace. Operations the
// scene does not act on (SetPath, SetDict, …) are recorded as set-up calls and succeed.
class ScenePlugin final : public plugin::GenericPlugin<ScenePlugin> {
 public:
  ScenePlugin(Scene& scene, Trace& trace, int slot) : scene_(scene), trace_(trace), slot_(slot) {}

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
  int SendString(plugin::WindowHandle window, const std::string& text) override;
  int BindWindowEx(plugin::WindowHandle window, const std::string& display,
                   const std::string& mouse, const std::string& keypad,
                   const std::string& public_mode, int mode) override;
  std::string Ver() override;

 private:
  friend plugin::GenericPlugin<ScenePlugin>;
  // Records "Name a b c" as a set-up call.
  template <typename Result, typename Call, typename... Args>
  Result Handle(std::string_view name, Result failed, Call&&, const Args&... args) {
    std::ostringstream call;
    call << name;
    ((call << ' ' << args), ...);
    TraceEvent e = Event(Op::Setup);
    e.text = call.str();
    trace_.Add(std::move(e));
    if constexpr (std::is_same_v<Result, int>) {
      return 1;
    } else {
      return failed;
    }
  }
  TraceEvent Event(Op op) const;
  int Click(Op op, Trigger trigger);

  Scene& scene_;
  Trace& trace_;
  const int slot_;
};

}  // namespace orvo::testing
