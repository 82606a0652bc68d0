#include "vision/exact_list_plan.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <set>
#include <unordered_map>

#include "vision/color.h"
#include "vision/find_pic.h"
#include "vision/template_analysis.h"

namespace orvo::vision::detail {
namespace {

constexpr int kMaxLength = 4;
constexpr int kMaxStep = 8;

struct Run {
  int y = 0, x = 0;
};

// The fewest distinct colours a run of a template with this budget must hold. Where one differing
// pixel already rejects a position, any run will do. Otherwise each run found on screen costs a
// check that counts up to budget + 1 differences, and runs of one colour are met all over flat
// panels: templates without enough varied runs are left to the direct scan, whose proofs
// reject flat areas cheaply.
int LeastColors(int budget) { return budget == 0 ? 1 : 2; }

bool Varied(const std::uint32_t* run, int length, int least_colors) {
  if (least_colors <= 1) return true;
  std::uint32_t seen[kMaxLength + kMaxStep];
  int distinct = 0;
  for (int i = 0; i < length; ++i) {
    const std::uint32_t c = Rgb(run[i]);
    if (std::find(seen, seen + distinct, c) == seen + distinct) seen[distinct++] = c;
  }
  return distinct >= least_colors;
}

// How many disjoint runs of `length` counted pixels of at least `least_colors` colours the
// template holds (taken greedily from the left of each segment).
int MostRuns(const Template& t, int length, int least_colors) {
  int runs = 0;
  for (const Segment& s : t.analysis().segments) {
    const std::uint32_t* row = t.image().row(s.y);
    for (int x = s.x; x + length <= s.x + s.length;) {
      if (!Varied(row + x, length, least_colors)) {
        ++x;
        continue;
      }
      ++runs;
      x += length;
    }
  }
  return runs;
}

// Runs whose pixels are least likely to appear by chance: more distinct colours first (a run of
// one colour matches any flat patch of it), then colours that are rare in the template.
std::vector<Run> ChooseRuns(const Template& t, int length, int wanted, int least_colors) {
  const detail::TemplateAnalysis& a = t.analysis();
  const int width = t.width();
  struct Scored {
    Run run;
    int distinct, commonness;
  };
  std::vector<Scored> candidates;
  for (const Segment& s : a.segments) {
    for (int x = s.x; x + length <= s.x + s.length; ++x) {
      std::set<std::uint32_t> colors;
      int commonness = 0;
      for (int i = 0; i < length; ++i) {
        colors.insert(Rgb(t.image().at(x + i, s.y)));
        commonness += a.color_count[std::size_t(s.y) * width + x + i];
      }
      if (int(colors.size()) >= least_colors) candidates.push_back({{s.y, x}, int(colors.size()), commonness});
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Scored& a, const Scored& b) {
    return a.distinct != b.distinct ? a.distinct > b.distinct : a.commonness < b.commonness;
  });
  std::vector<bool> taken(std::size_t(width) * t.height(), false);
  std::vector<Run> runs;
  for (const Scored& c : candidates) {
    if (int(runs.size()) == wanted) break;
    const std::size_t at = std::size_t(c.run.y) * width + c.run.x;
    bool free = true;
    for (int i = 0; i < length && free; ++i) free = !taken[at + i];
    if (!free) continue;
    for (int i = 0; i < length; ++i) taken[at + i] = true;
    runs.push_back(c.run);
  }
  if (int(runs.size()) == wanted) return runs;
  // The greedy choice left gaps too short to use; runs packed from the left as MostRuns counts
  // them always fit.
  runs.clear();
  for (const Segment& s : a.segments) {
    const std::uint32_t* row = t.image().row(s.y);
    for (int x = s.x; x + length <= s.x + s.length && int(runs.size()) < wanted;) {
      if (!Varied(row + x, length, least_colors)) {
        ++x;
        continue;
      }
      runs.push_back({s.y, x});
      x += length;
    }
  }
  return runs;
}

// Rough costs per position, in instructions: a pass probes one window per `step` columns; a
// direct scan needs about budget + 1 tests, eight positions at a time.
double PassCost(int length, int step) { return (2.0 * length + 6.0) / step; }
double ScanCost(int budget) { return 2.0 + (budget + 1) / 2.0; }

struct Choice {
  int length = 0, step = 0;
  double cost = 0;
};

Choice ChooseShape(std::span<const TemplatePtr> templates, std::span<const int> budgets) {
  double all_scanned = 0;
  for (std::size_t i = 0; i < templates.size(); ++i)
    if (templates[i] && budgets[i] >= 0) all_scanned += ScanCost(budgets[i]);
  Choice best{0, 0, all_scanned};
  for (int length = kMaxLength; length >= 2; --length) {
    for (int step = 1; step <= kMaxStep; ++step) {
      double cost = PassCost(length, step);
      for (std::size_t i = 0; i < templates.size(); ++i) {
        if (!templates[i] || budgets[i] < 0) continue;
        if (MostRuns(*templates[i], length + step - 1, LeastColors(budgets[i])) <= budgets[i])
          cost += ScanCost(budgets[i]);
      }
      if (cost < best.cost) best = {length, step, cost};
    }
  }
  return best;
}

void BuildFilter(ExactListPlan& plan) {
  // About 64 bits per window keeps accidental filter hits near 1.5 % of probes; the table stays
  // in the first or second level cache.
  const std::size_t wanted = std::max<std::size_t>(plan.windows.size() * 64, 4096);
  const int bits = std::min(19, int(std::bit_width(wanted - 1)));
  plan.filter_shift = 32 - bits;
  plan.filter.assign((std::size_t(1) << bits) / 64, 0);
  for (const Window& w : plan.windows) {
    const std::uint32_t bit = w.hash >> plan.filter_shift;
    plan.filter[bit >> 6] |= std::uint64_t(1) << (bit & 63);
  }
}

void BuildSlots(ExactListPlan& plan) {
  const std::size_t size = std::bit_ceil(std::max<std::size_t>(plan.windows.size() * 2, 16));
  plan.slots.assign(size, {});
  const auto& windows = plan.windows;  // sorted by hash: equal hashes are neighbours
  for (std::size_t first = 0; first < windows.size();) {
    std::size_t end = first;
    while (end < windows.size() && windows[end].hash == windows[first].hash) ++end;
    std::size_t i = ExactListPlan::SlotOf(windows[first].hash) & (size - 1);
    while (plan.slots[i].count != 0) i = (i + 1) & (size - 1);
    plan.slots[i] = {windows[first].hash, std::uint32_t(first), std::uint32_t(end - first)};
    first = end;
  }
}

struct Key {
  std::vector<const Template*> templates;
  double similarity;
  bool operator==(const Key&) const = default;
};

struct KeyHash {
  std::size_t operator()(const Key& key) const {
    std::uint64_t h = std::bit_cast<std::uint64_t>(key.similarity);
    for (const Template* t : key.templates)
      h = (h ^ std::uint64_t(reinterpret_cast<std::uintptr_t>(t))) * 0x100000001b3ull;
    return std::size_t(h ^ (h >> 29));
  }
};

}  // namespace

std::uint32_t WindowHash(const std::uint32_t* p, int length) {
  switch (length) {
    case 2: return WindowHash<2>(p);
    case 3: return WindowHash<3>(p);
    default: return WindowHash<4>(p);
  }
}

std::shared_ptr<const ExactListPlan> BuildExactListPlan(std::span<const TemplatePtr> templates,
                                                        double similarity) {
  auto plan = std::make_shared<ExactListPlan>();
  plan->templates.assign(templates.begin(), templates.end());
  for (const TemplatePtr& t : templates)
    plan->budgets.push_back(t && !t->image().empty() ? MismatchBudget(t->counted(), similarity) : -1);
  plan->in_pass.assign(templates.size(), false);
  const Choice shape = ChooseShape(templates, plan->budgets);
  if (shape.length == 0) return plan;  // nothing gains from a pass
  plan->length = shape.length;
  plan->step = shape.step;
  const int run_length = shape.length + shape.step - 1;
  for (std::size_t i = 0; i < templates.size(); ++i) {
    const Template* t = templates[i].get();
    const int budget = plan->budgets[i];
    if (!t || budget < 0 || MostRuns(*t, run_length, LeastColors(budget)) <= budget) continue;
    plan->in_pass[i] = true;
    for (const Run& run : ChooseRuns(*t, run_length, budget + 1, LeastColors(budget))) {
      for (int shift = 0; shift < shape.step; ++shift) {
        std::uint32_t pixels[kMaxLength];
        for (int j = 0; j < shape.length; ++j) pixels[j] = t->image().at(run.x + shift + j, run.y);
        plan->windows.push_back(
            {WindowHash(pixels, shape.length), std::uint32_t(i), run.x + shift, run.y});
      }
    }
  }
  std::sort(plan->windows.begin(), plan->windows.end(),
            [](const Window& a, const Window& b) { return a.hash < b.hash; });
  BuildFilter(*plan);
  BuildSlots(*plan);
  return plan;
}

std::shared_ptr<const ExactListPlan> ExactListPlanFor(std::span<const TemplatePtr> templates,
                                                      double similarity) {
  // Scripts search a few dozen lists over and over; a bound keeps odd callers from growing it.
  constexpr std::size_t kMaxPlans = 256;
  static std::mutex mutex;
  static std::unordered_map<Key, std::shared_ptr<const ExactListPlan>, KeyHash> plans;
  Key key{{}, similarity};
  for (const TemplatePtr& t : templates) key.templates.push_back(t.get());
  {
    std::lock_guard lock(mutex);
    if (const auto it = plans.find(key); it != plans.end()) return it->second;
  }
  auto plan = BuildExactListPlan(templates, similarity);
  std::lock_guard lock(mutex);
  if (plans.size() >= kMaxPlans) plans.clear();
  // The plan holds its templates, so their addresses in the key stay theirs while it is kept.
  plans.emplace(std::move(key), plan);
  return plan;
}

}  // namespace orvo::vision::detail
