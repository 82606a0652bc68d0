#include "vision/exact_pass.h"

#include <algorithm>
#include <optional>

#include "vision/find_pic_scan.h"
#include "vision/simd_level.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVO_X86 1
#endif

namespace orvo::vision::detail {
namespace {

// The sample of the rows that decides which templates stay in the pass: one row in 16, over
// areas of a quarter of a million pixels and more.
constexpr int kSampleRowStep = 16;
constexpr std::int64_t kSampledArea = 1 << 18;

// What the pass has found so far: per template its first position, and the lowest list index.
class Findings {
 public:
  Findings(const Image& image, const Rect& area, const ExactListPlan& plan, int direction)
      : image_(image),
        plan_(plan),
        direction_(direction),
        best_(plan.templates.size()),
        checks_(plan.templates.size(), 0),
        evicted_(plan.templates.size(), 0) {
    for (const TemplatePtr& t : plan.templates) {
      ranges_.push_back(t ? PositionRange{area.x1, area.y1, area.x2 - t->width() + 1,
                                          area.y2 - t->height() + 1}
                          : PositionRange{});
    }
    row_positions_ = area.width();
    for (std::size_t i = 0; i < plan.templates.size(); ++i) {
      if (plan.in_pass[i] && !ranges_[i].empty()) {
        first_in_pass_ = int(i);
        break;
      }
    }
  }

  // A window of the image at (x, y) whose hash is `hash`.
  void Hit(std::uint32_t hash, const std::uint32_t* window, int x, int y) {
    for (const Window& w : plan_.windows_of(hash)) {  // looked up once
      const int index = int(w.index);
      if (index > found_) continue;  // an earlier template has matched already
      if (evicted_[std::size_t(index)]) continue;
      const Template& t = *plan_.templates[index];
      const Position p{x - w.dx, y - w.dy};
      if (!ranges_[index].contains(p)) continue;
      if (best_[index] && !Before(p, *best_[index], direction_)) continue;
      if (!SameWindow(window, t, w.dx, w.dy)) continue;
      if (counting_) {
        ++checks_[std::size_t(index)];
        continue;
      }
      if (!Accepts(image_, p, t, ColorDelta{}, plan_.budgets[index])) {
        CountCheck(std::size_t(index));
        continue;
      }
      best_[index] = p;
      found_ = std::min(found_, index);
    }
  }

  // A row of the area has been passed.
  void RowDone() {
    if (!counting_) ++rows_done_;
  }

  // From here on windows found are only counted, nothing is checked.
  void StartCounting() { counting_ = true; }
  // Ends the counting over every `row_step`-th row: the templates whose checks would cost more
  // than scanning their positions directly leave the pass before it starts.
  void EvictCommon(int row_step) {
    counting_ = false;
    for (std::size_t i = 0; i < checks_.size(); ++i) {
      if (Evictable(i)) {
        const PositionRange& r = ranges_[i];
        const std::int64_t positions = std::int64_t(r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1);
        evicted_[i] = std::int64_t(checks_[i]) * row_step * CheckCost(i) > positions ? 1 : 0;
      }
      checks_[i] = 0;
    }
  }
  // Whether the template has left the pass, to be scanned directly over all its positions.
  bool evicted(std::size_t index) const { return evicted_[index]; }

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

  // Whether some template could leave the pass: only then is a sample worth its rows.
  bool AnyEvictable() const {
    for (std::size_t i = 0; i < evicted_.size(); ++i)
      if (Evictable(i)) return true;
    return false;
  }
  // Whether any template is still in the pass.
  bool AnyInPass() const {
    for (std::size_t i = 0; i < evicted_.size(); ++i)
      if (plan_.in_pass[i] && !evicted_[i] && !ranges_[i].empty()) return true;
    return false;
  }

 private:
  static constexpr int kNone = 1 << 30;

  // A template whose windows keep turning up where it does not match (pieces of text in the
  // game's own font are everywhere on screen) costs a full check each time, counting up to
  // budget + 1 differences; once those checks cost more than the direct scan of the positions
  // passed so far would have, it leaves the pass. The direct scan then searches all its
  // positions, so nothing is lost, and a template that has matched stays.
  void CountCheck(std::size_t index) {
    if (!Evictable(index)) return;
    ++checks_[index];
    if (best_[index] || checks_[index] < kFreeChecks) return;
    const std::int64_t cost = std::int64_t(checks_[index]) * CheckCost(index);
    if (cost > std::int64_t(rows_done_ + 1) * row_positions_ + kFreeChecks * 64) evicted_[index] = 1;
  }
  // A failed full check, in positions of the direct scan: it reads pixels one at a time until
  // budget + 1 differ, where the scan compares 32 positions at once and proves most of them
  // different over whole blocks and bands (measured: a check costs what the scan spends on
  // about a hundred times budget + 1 positions; the bound leaves room for both to vary).
  std::int64_t CheckCost(std::size_t index) const { return 64 * std::int64_t(plan_.budgets[index] + 1); }
  // A template of the pass with positions to check may leave it, unless one differing pixel
  // rejects (budget 0): then a check ends at once, and the pass is the cheapest search there is.
  bool Evictable(std::size_t index) const {
    return plan_.in_pass[index] && plan_.budgets[index] > 0 && !ranges_[index].empty();
  }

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
  // Per template: the windows found while counting, then the full checks that failed.
  std::vector<int> checks_;
  std::vector<std::uint8_t> evicted_;
  static constexpr int kFreeChecks = 64;
  int rows_done_ = 0, row_positions_ = 0;
  bool counting_ = false;
  int found_ = kNone;
  int first_in_pass_ = -1;
};

// The windows of one row at columns first_x, first_x + step, … up to last_x. Eight probes at a
// time without a branch: the filter rejects nearly all of them, and a block with a hit is looked
// at again one by one.
template <int L>
[[gnu::always_inline]] inline void PassRow(const std::uint32_t* row, int y, int first_x, int last_x,
                                           int step, const ExactListPlan& plan,
                                           Findings& findings) {
  constexpr int kBlock = 8;
  const std::uint64_t* const filter = plan.filter.data();
  const int shift = plan.filter_shift;
  const auto probe = [&](int x) {
    const std::uint32_t bit = WindowHash<L>(row + x) >> shift;
    return filter[bit >> 6] >> (bit & 63);
  };
  int x = first_x;
  for (; x + (kBlock - 1) * step <= last_x; x += kBlock * step) {
    std::uint64_t any = 0;
    for (int j = 0; j < kBlock; ++j) any |= probe(x + j * step);
    if ((any & 1) == 0) continue;
    for (int j = 0; j < kBlock; ++j) {
      const int at = x + j * step;
      if (probe(at) & 1) findings.Hit(WindowHash<L>(row + at), row + at, at, y);
    }
  }
  for (; x <= last_x; x += step)
    if (probe(x) & 1) findings.Hit(WindowHash<L>(row + x), row + x, x, y);
}

#ifdef ORVO_X86
// Eight windows at once: the pixels of windows one or two columns apart, their hashes, and the
// eight filter bits fetched together. Rows are left to PassRow after the last whole block.
template <int L>
[[gnu::target("avx2"), gnu::always_inline]] inline int PassRowBlocksAvx2(
    const std::uint32_t* row, int y, int first_x, int last_x, int step, const ExactListPlan& plan,
    Findings& findings) {
  constexpr std::uint32_t kMultipliers[4] = {0x9e3779b1u, 0x85ebca77u, 0xc2b2ae3du, 0x27d4eb2fu};
  const __m256i rgb = _mm256_set1_epi32(0x00ffffff);
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i low5 = _mm256_set1_epi32(31);
  const __m128i shift = _mm_cvtsi32_si128(plan.filter_shift);
  const int* filter = reinterpret_cast<const int*>(plan.filter.data());
  // The last pixel a block reads, from its first column: with step 2 each load takes sixteen.
  const int reach = step == 1 ? 7 + L - 1 : ((L - 1) & ~1) + 15;
  const int last_pixel = last_x + L - 1;
  int x = first_x;
  for (; x + 7 * step <= last_x && x + reach <= last_pixel; x += 8 * step) {
    __m256i hash = _mm256_setzero_si256();
    for (int i = 0; i < L; ++i) {
      __m256i pixels;
      if (step == 1) {
        pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x + i));
      } else {  // columns x + i, x + i + 2, …: the even or odd pixels of sixteen
        const std::uint32_t* from = row + x + (i & ~1);
        const __m256 a = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
        const __m256 b = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 8)));
        pixels = _mm256_castps_si256((i & 1) ? _mm256_shuffle_ps(a, b, 0xdd) : _mm256_shuffle_ps(a, b, 0x88));
      }
      pixels = _mm256_and_si256(pixels, rgb);
      hash = _mm256_add_epi32(hash, _mm256_mullo_epi32(pixels, _mm256_set1_epi32(int(kMultipliers[i]))));
    }
    const __m256i bit = _mm256_srl_epi32(hash, shift);
    const __m256i words = _mm256_i32gather_epi32(filter, _mm256_srli_epi32(bit, 5), 4);
    const __m256i set = _mm256_and_si256(_mm256_srlv_epi32(words, _mm256_and_si256(bit, low5)), one);
    if (_mm256_testz_si256(set, set)) continue;
    for (int j = 0; j < 8; ++j) {
      const int at = x + j * step;
      const std::uint32_t hash_at = WindowHash<L>(row + at);
      if (plan.filter_has(hash_at)) findings.Hit(hash_at, row + at, at, y);
    }
  }
  return x;
}

template <int L>
[[gnu::target("avx2")]] void PassRowsAvx2(const Image& image, const Rect& area,
                                          const ExactListPlan& plan, int direction, int first_x,
                                          int last_x, int row_step, Findings& findings) {
  const bool bottom_up = direction == 1 || direction == 3;
  for (int i = row_step / 2; i < area.height(); i += row_step) {
    const int y = bottom_up ? area.y2 - i : area.y1 + i;
    if (findings.Settled(y, bottom_up)) break;
    const std::uint32_t* row = image.row(y);
    const int x = PassRowBlocksAvx2<L>(row, y, first_x, last_x, plan.step, plan, findings);
    PassRow<L>(row, y, x, last_x, plan.step, plan, findings);
    findings.RowDone();
  }
}
#endif

// The pass over every `row_step`-th row of the area (every row but for a sample).
template <int L>
void Pass(const Image& image, const Rect& area, const ExactListPlan& plan, int direction,
          int row_step, Findings& findings) {
  const int step = plan.step;
  const int first_x = area.x1 + (step - area.x1 % step) % step;  // columns that are multiples of s
  const int last_x = area.x2 - L + 1;
#ifdef ORVO_X86
  if (CurrentSimdLevel() == SimdLevel::kAvx2 && step <= 2)
    return PassRowsAvx2<L>(image, area, plan, direction, first_x, last_x, row_step, findings);
#endif
  const bool bottom_up = direction == 1 || direction == 3;
  for (int i = row_step / 2; i < area.height(); i += row_step) {
    const int y = bottom_up ? area.y2 - i : area.y1 + i;
    if (findings.Settled(y, bottom_up)) break;
    PassRow<L>(image.row(y), y, first_x, last_x, step, plan, findings);
    findings.RowDone();
  }
}

}  // namespace

Match SearchExactList(const Image& image, const Rect& area, const ExactListPlan& plan,
                      int direction) {
  Findings findings(image, area, plan, direction);
  const auto pass = [&](int row_step) {
    switch (plan.length) {
      case 2: Pass<2>(image, area, plan, direction, row_step, findings); break;
      case 3: Pass<3>(image, area, plan, direction, row_step, findings); break;
      default: Pass<4>(image, area, plan, direction, row_step, findings); break;
    }
  };
  if (!plan.windows.empty()) {
    // Over a large area, a sample of the rows first shows which templates' windows are common
    // on this screen; those are scanned directly instead.
    if (findings.AnyEvictable() && std::int64_t(area.width()) * area.height() >= kSampledArea) {
      findings.StartCounting();
      pass(kSampleRowStep);
      findings.EvictCommon(kSampleRowStep);
    }
    if (findings.AnyInPass()) pass(1);
  }
  // Templates left out of the pass, or evicted from it, that come before its answer, scanned
  // directly.
  std::vector<ScanEntry> entries;
  for (std::size_t i = 0; i < plan.templates.size() && int(i) < findings.found(); ++i) {
    if ((plan.in_pass[i] && !findings.evicted(i)) || !plan.templates[i] || plan.budgets[i] < 0)
      continue;
    entries.push_back({plan.templates[i].get(), int(i), plan.budgets[i], findings.range(i)});
  }
  // Over a large area, the proofs of whole blocks and cells pay for their ranges.
  const std::int64_t positions = std::int64_t(area.width()) * area.height();
  const bool worth_ranges = !entries.empty() && positions >= 4096;
  if (const Match m = ScanList(image, entries, ColorDelta{}, direction, worth_ranges ? &area : nullptr);
      m.found())
    return m;
  return findings.Result();
}

}  // namespace orvo::vision::detail
