#include "vision/exact_pass.h"

#include <algorithm>
#include <optional>

#include "vision/find_pic_scan.h"

namespace orvo::vision::detail {
namespace {

// What the pass has found so far: per template its first position, and the lowest list index.
class Findings {
 public:
  Findings(const Image& image, const Rect& area, const ExactListPlan& plan, int direction)
      : image_(image), plan_(plan), direction_(direction), best_(plan.templates.size()) {
    for (const TemplatePtr& t : plan.templates) {
      ranges_.push_back(t ? PositionRange{area.x1, area.y1, area.x2 - t->width() + 1,
                                          area.y2 - t->height() + 1}
                          : PositionRange{});
    }
    for (std::size_t i = 0; i < plan.templates.size(); ++i) {
      if (plan.in_pass[i] && !ranges_[i].empty()) {
        first_in_pass_ = int(i);
        break;
      }
    }
  }

  // A window of the image at (x, y) whose hash is `hash`.
  void Hit(std::uint32_t hash, const std::uint32_t* window, int x, int y) {
    const auto& windows = plan_.windows;
    auto it = std::lower_bound(windows.begin(), windows.end(), hash,
                               [](const Window& w, std::uint32_t h) { return w.hash < h; });
    for (; it != windows.end() && it->hash == hash; ++it) {
      const int index = int(it->index);
      if (index > found_) continue;  // an earlier template has matched already
      const Template& t = *plan_.templates[index];
      const Position p{x - it->dx, y - it->dy};
      if (!ranges_[index].contains(p)) continue;
      if (best_[index] && !Before(p, *best_[index], direction_)) continue;
      if (!SameWindow(window, t, it->dx, it->dy)) continue;
      if (!Accepts(image_, p, t, ColorDelta{}, plan_.budgets[index])) continue;
      best_[index] = p;
      found_ = std::min(found_, index);
    }
  }

  // Whether the rows still to come can change the answer: once the first template of the pass
  // has matched, only its own rows within reach of its match can.
  bool Settled(int next_row, bool bottom_up) const {
    if (found_ != first_in_pass_ || found_ < 0) return false;
    const Position at = *best_[found_];
    if (bottom_up) return next_row < at.y;  // positions found from here are higher up
    return next_row - (plan_.templates[found_]->height() - 1) > at.y;
  }

  Match Result() const {
    if (found_ == kNone) return {};
    return Match{found_, best_[found_]->x, best_[found_]->y};
  }
  int found() const { return found_; }
  const PositionRange& range(std::size_t index) const { return ranges_[index]; }

 private:
  static constexpr int kNone = 1 << 30;

  bool SameWindow(const std::uint32_t* window, const Template& t, int dx, int dy) const {
    const std::uint32_t* own = t.image().row(dy) + dx;
    for (int i = 0; i < plan_.length; ++i)
      if (((window[i] ^ own[i]) & 0x00ffffffu) != 0) return false;
    return true;
  }

  const Image& image_;
  const ExactListPlan& plan_;
  const int direction_;
  std::vector<PositionRange> ranges_;
  std::vector<std::optional<Position>> best_;
  int found_ = kNone;
  int first_in_pass_ = -1;
};

template <int L>
void Pass(const Image& image, const Rect& area, const ExactListPlan& plan, int direction,
          Findings& findings) {
  const int step = plan.step;
  const int first_x = area.x1 + (step - area.x1 % step) % step;  // columns that are multiples of s
  const int last_x = area.x2 - L + 1;
  const bool bottom_up = direction == 1 || direction == 3;
  for (int i = 0; i < area.height(); ++i) {
    const int y = bottom_up ? area.y2 - i : area.y1 + i;
    if (findings.Settled(y, bottom_up)) break;
    const std::uint32_t* row = image.row(y);
    for (int x = first_x; x <= last_x; x += step) {
      const std::uint32_t hash = WindowHash<L>(row + x);
      if (plan.filter_has(hash)) findings.Hit(hash, row + x, x, y);
    }
  }
}

}  // namespace

Match SearchExactList(const Image& image, const Rect& area, const ExactListPlan& plan,
                      int direction) {
  Findings findings(image, area, plan, direction);
  if (!plan.windows.empty()) {
    switch (plan.length) {
      case 2: Pass<2>(image, area, plan, direction, findings); break;
      case 3: Pass<3>(image, area, plan, direction, findings); break;
      default: Pass<4>(image, area, plan, direction, findings); break;
    }
  }
  // Templates left out of the pass, in list order, as long as they come before its answer.
  for (std::size_t i = 0; i < plan.templates.size() && int(i) < findings.found(); ++i) {
    if (plan.in_pass[i] || !plan.templates[i] || plan.budgets[i] < 0) continue;
    if (const auto at = ScanTemplate(image, findings.range(i), *plan.templates[i], ColorDelta{},
                                     plan.budgets[i], direction))
      return Match{int(i), at->x, at->y};
  }
  return findings.Result();
}

}  // namespace orvo::vision::detail
