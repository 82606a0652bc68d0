#include "vision/find_pic_scan.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "vision/batch_counts.h"
#include "vision/delta_lanes.h"
#include "vision/lanes.h"
#include "vision/palette_index.h"
#include "vision/run_windows.h"
#include "vision/scratch_pool.h"
#include "vision/simd_level.h"
#include "vision/strip_ranges.h"
#include "vision/survivors32.h"
#include "vision/template_analysis.h"

namespace orvo::vision::detail {
namespace {

// The ranges a scan works out over its area, kept between calls (see scratch_pool.h).
struct ScanScratch {
  WindowRanges ranges;
  TileRanges tiles;
  StripRanges strips;
  PaletteIndex palette;
};

// The template's tests laid out for one image: the offset of each pixel from the top-left corner
// in the image's memory, and the colour it must have.
struct Tests {
  std::vector<std::ptrdiff_t> offset;
  std::vector<std::uint32_t> rgb;
  int budget = 0;
  std::uint32_t delta_word = 0;  // the deltas as a pixel, alpha 0xff so alpha always agrees
  bool exact = true;
  // The template's cells for the proof of whole differing cells, when ranges are at hand.
  const WindowRanges* ranges = nullptr;
  std::vector<std::ptrdiff_t> cell_offset;  // from the position's window in `ranges`
  std::vector<std::uint32_t> cell_low, cell_high, cell_counted;  // widened by the deltas

  // The template's groups for the proof over whole blocks of positions, when tiles are at hand.
  const TileRanges* tiles = nullptr;
  std::vector<std::ptrdiff_t> group_offset;  // from the block's square in `tiles`
  std::vector<std::uint32_t> group_low, group_high, group_counted;  // widened by the deltas
  // With a palette: per group the palette colours (bits as in the palette's sets) that lie in
  // its widened range, so may match one of its pixels; a square holding none of them proves it.
  const std::uint32_t* square_sets = nullptr;
  std::vector<std::uint32_t> group_may_match;

  // The same values repeated once per lane, so that the vector code loads them: compilers build
  // a vector of one repeated value with a chain of inserts more often than with a broadcast.
  static constexpr int kLanes = 8;
  std::vector<std::uint32_t> rgb_lanes, cell_low_lanes, cell_high_lanes, cell_counted_lanes;
  std::vector<std::uint32_t> group_low_lanes, group_high_lanes, group_counted_lanes, group_may_match_lanes;
  std::uint32_t budget_lanes[kLanes] = {}, delta_lanes[kLanes] = {};

  // The template's pixels for the proof over bands of positions, when strips are at hand: per
  // test the plane and place of the strip (from the band's strip in plane 0) and where in the
  // template's lanes for this delta the bound its byte must pass is; most often proven first.
  const StripRanges* strips = nullptr;
  std::shared_ptr<const DeltaLanes> lanes;
  std::vector<std::ptrdiff_t> strip_offset;
  std::vector<std::size_t> strip_bound_at;     // in lanes->strip_bounds
  std::vector<std::uint8_t> strip_bound_bytes;  // the bounds themselves, for the AVX2 proofs
  int strip_need = 0;  // proofs that reject a band: budget + 1
  // Every counted pixel in the same order, compared in full over single rows: its place (in
  // the single rows' plane 0) and its number in the template's analysis, which places its
  // bounds in the lanes.
  std::vector<std::ptrdiff_t> pixel_offset;
  std::vector<std::uint32_t> pixel_number;
  // With a palette of the area: per pixel in the same order its table (see palette_index.h),
  // looked up before the full comparison.
  const PaletteIndex* palette = nullptr;
  std::vector<std::uint8_t> palette_tables;  // 16 bytes per pixel
  // The proofs over bands by the palette's strip sets, tested before the strips': per test the
  // place of the strip (from the band's strip) and the mask of the colours the pixel may match
  // (at set_mask_at in set_mask_lanes: the low byte over 32 lanes, then the high byte).
  std::vector<std::ptrdiff_t> set_offset;
  std::vector<std::size_t> set_mask_at;
  std::vector<std::uint8_t> set_mask_lanes;
  bool sets_first = true;  // else after the strips' proofs

  static void Repeat(const std::vector<std::uint32_t>& values, std::vector<std::uint32_t>& lanes) {
    lanes.clear();
    for (std::uint32_t v : values) lanes.insert(lanes.end(), kLanes, v);
  }
  void FillLanes() {
    Repeat(rgb, rgb_lanes);
    Repeat(cell_low, cell_low_lanes);
    Repeat(cell_high, cell_high_lanes);
    Repeat(cell_counted, cell_counted_lanes);
    Repeat(group_low, group_low_lanes);
    Repeat(group_high, group_high_lanes);
    Repeat(group_counted, group_counted_lanes);
    Repeat(group_may_match, group_may_match_lanes);
    for (int i = 0; i < kLanes; ++i) {
      budget_lanes[i] = std::uint32_t(budget);
      delta_lanes[i] = delta_word;
    }
  }
};

// Channel ranges widened by the deltas, clamped to 0..255; alpha 0 below and 0xff above, so that
// alpha never proves anything.
void Widen(std::uint32_t& low, std::uint32_t& high, ColorDelta delta) {
  const int d[3] = {delta.b, delta.g, delta.r};
  std::uint32_t wide_low = 0, wide_high = 0xff000000u;
  for (int c = 0; c < 3; ++c) {
    const int lo = int(low >> (8 * c) & 255) - d[c], hi = int(high >> (8 * c) & 255) + d[c];
    wide_low |= std::uint32_t(lo < 0 ? 0 : lo) << (8 * c);
    wide_high |= std::uint32_t(hi > 255 ? 255 : hi) << (8 * c);
  }
  low = wide_low, high = wide_high;
}

void AddCell(Tests& tests, const Cell& cell, ColorDelta delta) {
  std::uint32_t low = cell.low, high = cell.high;
  Widen(low, high, delta);
  tests.cell_offset.push_back(std::ptrdiff_t(cell.dy) * tests.ranges->columns + cell.dx);
  tests.cell_low.push_back(low);
  tests.cell_high.push_back(high);
  tests.cell_counted.push_back(std::uint32_t(cell.counted));
}

void AddGroup(Tests& tests, const Group& group, ColorDelta delta, const PaletteIndex* palette) {
  std::uint32_t low = group.low, high = group.high;
  Widen(low, high, delta);
  tests.group_offset.push_back(tests.tiles->index(group.cell_x, group.cell_y));
  tests.group_low.push_back(low);
  tests.group_high.push_back(high);
  tests.group_counted.push_back(std::uint32_t(group.counted));
  if (tests.square_sets) {
    std::uint32_t may_match = 1;  // other colours may always match
    for (std::size_t k = 0; k < palette->colours.size(); ++k) {
      bool inside = true;
      for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t v = palette->colours[k] >> shift & 255;
        inside = inside && v >= (low >> shift & 255) && v <= (high >> shift & 255);
      }
      if (inside) may_match |= 1u << (k + 1);
    }
    tests.group_may_match.push_back(may_match);
  }
}

// values[i] = the old values[order[i]].
template <class T>
void Permute(std::vector<T>& values, const std::vector<std::size_t>& order) {
  std::vector<T> old = values;
  for (std::size_t i = 0; i < order.size(); ++i) values[i] = old[order[i]];
}

// Puts first the groups most often proven to differ at a sample of the blocks, as the cells below.
void OrderGroupsByScreen(Tests& tests, int blocks_x, int blocks_y) {
  // 64 blocks over a large area, 16 over a small one (where they are a good share of all).
  const int kSamples = std::int64_t(blocks_x) * blocks_y >= 4096 ? 8 : 4;
  const TileRanges& r = *tests.tiles;
  const std::size_t n = tests.group_offset.size();
  std::vector<int> proofs(n, 0);
  for (int i = 0; i < kSamples; ++i) {
    const int bj = int(std::int64_t(blocks_y) * (2 * i + 1) / (2 * kSamples));
    for (int j = 0; j < kSamples; ++j) {
      const int bi = int(std::int64_t(blocks_x) * (2 * j + 1) / (2 * kSamples));
      const std::ptrdiff_t square = r.index(bi, bj);
      for (std::size_t g = 0; g < n; ++g) {
        const std::ptrdiff_t at = square + tests.group_offset[g];
        bool differs = tests.square_sets && !(tests.square_sets[at] & tests.group_may_match[g]);
        for (int shift = 0; shift < 24 && !differs; shift += 8)
          differs = (r.low[at] >> shift & 255) > (tests.group_high[g] >> shift & 255) ||
                    (r.high[at] >> shift & 255) < (tests.group_low[g] >> shift & 255);
        if (differs) proofs[g] += int(tests.group_counted[g]);
      }
    }
  }
  std::vector<std::size_t> order(n);
  for (std::size_t g = 0; g < n; ++g) order[g] = g;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return proofs[a] > proofs[b]; });
  Permute(tests.group_offset, order);
  Permute(tests.group_low, order);
  Permute(tests.group_high, order);
  Permute(tests.group_counted, order);
  if (tests.square_sets) Permute(tests.group_may_match, order);
}

// Whether the cell (widened) is proven to differ at the window `at` of the ranges.
bool CellDiffers(const WindowRanges& r, std::ptrdiff_t at, std::uint32_t low, std::uint32_t high) {
  for (int shift = 0; shift < 24; shift += 8) {
    if ((r.low[at] >> shift & 255) > (high >> shift & 255)) return true;
    if ((r.high[at] >> shift & 255) < (low >> shift & 255)) return true;
  }
  return false;
}

// Puts first the cells most often proven to differ at a sample of the positions: which cells
// those are depends on the screen (a gold cell stands out on grass, not on sand), so over a
// large area the search learns it from the area itself before it starts.
void OrderCellsByScreen(Tests& tests, const PositionRange& range) {
  constexpr int kSamples = 8;  // per side: 64 positions in a grid over the range
  const WindowRanges& r = *tests.ranges;
  const std::size_t n = tests.cell_offset.size();
  std::vector<int> proofs(n, 0);
  for (int i = 0; i < kSamples; ++i) {
    const int y = range.y1 + int(std::int64_t(range.y2 - range.y1) * (2 * i + 1) / (2 * kSamples));
    for (int j = 0; j < kSamples; ++j) {
      const int x = range.x1 + int(std::int64_t(range.x2 - range.x1) * (2 * j + 1) / (2 * kSamples));
      const std::ptrdiff_t window = r.index(x, y);
      for (std::size_t c = 0; c < n; ++c)
        if (CellDiffers(r, window + tests.cell_offset[c], tests.cell_low[c], tests.cell_high[c]))
          proofs[c] += int(tests.cell_counted[c]);
    }
  }
  std::vector<std::size_t> order(n);
  for (std::size_t c = 0; c < n; ++c) order[c] = c;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return proofs[a] > proofs[b]; });
  Permute(tests.cell_offset, order);
  Permute(tests.cell_low, order);
  Permute(tests.cell_high, order);
  Permute(tests.cell_counted, order);
}

// Positions enough for learning the cells' order from the screen to pay.
bool WorthOrdering(const PositionRange& range) {
  return std::int64_t(range.x2 - range.x1 + 1) * (range.y2 - range.y1 + 1) >= 65536;
}

// Per pixel the one strip proof most often met on this screen (a pixel counts once, whichever
// channel proves it, or with a palette its strip's set of colours), then the pixels most often
// proven first. Left out when the proofs at a typical band would not reach the budget and there
// is no palette: they would only cost time. With a palette the full comparison is cheap enough
// that the bands the proofs leave are better looked up than handed to the cells.
void AddStripTests(Tests& tests, const Template& t, ColorDelta delta, int budget,
                   const PaletteIndex* palette) {
  const StripRanges& s = *tests.strips;
  const auto& order = t.analysis().order;
  const std::shared_ptr<const DeltaLanes> lanes = t.lanes(delta);
  // Everything but a pixel's place depends on its colour alone, and a template has few colours:
  // it is worked out once per colour, and pixels are put in order by sorting their colours.
  struct Colour {
    std::uint32_t rgb = 0;
    int plane = -1;                // the strips' proof most often met, -1: none
    std::uint8_t bound = 255;      // its bound
    float proof_rate = 0;          // of the better proof, the strips' or the set's
    bool set = false;              // the palette's set proof is the better
    std::size_t mask = 0;          // with a palette: place of its mask in `masks`
    float rate = 0;                // how often the full comparison's first step proves it differs
    std::size_t pixels = 0;
  };
  std::vector<Colour> colours;
  std::vector<std::uint32_t> colour_of(order.size());
  std::uint32_t recent[64];        // colour numbers by hash of the colour, for the lookup
  std::fill(std::begin(recent), std::end(recent), std::uint32_t(-1));
  std::vector<std::uint8_t> tables;  // with a palette: per colour its table
  std::vector<std::pair<std::uint16_t, float>> masks;  // distinct masks, share of strips proven
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::uint32_t rgb = order[i].rgb;
    std::uint32_t& slot = recent[(rgb * 0x9e3779b1u) >> 26];
    if (slot == std::uint32_t(-1) || colours[slot].rgb != rgb) {
      slot = std::uint32_t(colours.size());
      Colour c;
      c.rgb = rgb;
      for (int plane = 0; plane < DeltaLanes::kPlanes; ++plane) {
        const std::uint8_t bound = DeltaLanes::StripBound(rgb, delta, plane);
        if (bound == 255) continue;  // no byte is above 255
        const float rate = s.above[std::size_t(plane)][bound];
        if (rate > c.proof_rate) c.plane = plane, c.bound = bound, c.proof_rate = rate;
      }
      c.rate = c.proof_rate;
      if (palette) {
        tables.resize(tables.size() + 16);
        std::uint8_t* table = tables.data() + tables.size() - 16;
        palette->Table(rgb, delta, table);
        c.rate = palette->ShareProven(table);
        const std::uint16_t may_match = PaletteIndex::MayMatch(table);
        auto mask = std::find_if(masks.begin(), masks.end(), [&](const auto& m) { return m.first == may_match; });
        if (mask == masks.end()) mask = masks.insert(masks.end(), {may_match, palette->ShareOfStripsProven(may_match)});
        c.mask = std::size_t(mask - masks.begin());
        if (mask->second > c.proof_rate) c.set = true, c.proof_rate = mask->second;
      }
      colours.push_back(c);
    }
    colour_of[i] = slot;
    ++colours[slot].pixels;
  }
  // The pixels of the colours in `sorted`, as a stable sort of the pixels by `same` would give
  // them: colours that `same` says are equal (neighbours in `sorted`) have their pixels mixed in
  // the template's own order, which keeps neighbouring pixels apart.
  const auto pixels_in = [&](const std::vector<std::uint32_t>& sorted, auto same) {
    std::vector<std::uint32_t> rank(colours.size(), std::uint32_t(-1));
    std::vector<std::size_t> start;
    std::size_t at = 0;
    for (std::size_t k = 0; k < sorted.size(); ++k) {
      if (k == 0 || !same(sorted[k - 1], sorted[k])) start.push_back(at);
      rank[sorted[k]] = std::uint32_t(start.size() - 1);
      at += colours[sorted[k]].pixels;
    }
    std::vector<std::size_t> out(at);
    for (std::size_t i = 0; i < order.size(); ++i)
      if (const std::uint32_t r = rank[colour_of[i]]; r != std::uint32_t(-1)) out[start[r]++] = i;
    return out;
  };
  std::vector<std::uint32_t> proven;  // colours with a proof over bands
  float expected = 0;
  for (std::uint32_t c = 0; c < colours.size(); ++c) {
    expected += colours[c].proof_rate * float(colours[c].pixels);
    if (colours[c].proof_rate > 0) proven.push_back(c);
  }
  if (expected < float(budget + 1)) {
    if (!palette) {
      tests.strips = nullptr;
      return;
    }
    proven.clear();  // every band goes to the palette's lookups
  }
  // Each kind of proof most often met first, and the kind whose best is met more often first.
  std::sort(proven.begin(), proven.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (colours[a].set != colours[b].set) return colours[a].set;
    return colours[a].proof_rate != colours[b].proof_rate ? colours[a].proof_rate > colours[b].proof_rate : a < b;
  });
  const auto first_range = std::find_if(proven.begin(), proven.end(), [&](std::uint32_t c) { return !colours[c].set; });
  tests.sets_first = first_range == proven.end() ||
                     (first_range != proven.begin() && colours[proven.front()].proof_rate >= colours[*first_range].proof_rate);
  tests.lanes = lanes;
  for (const auto& [may_match, share] : masks) {
    tests.set_mask_lanes.insert(tests.set_mask_lanes.end(), DeltaLanes::kByteLanes, std::uint8_t(may_match));
    tests.set_mask_lanes.insert(tests.set_mask_lanes.end(), DeltaLanes::kByteLanes, std::uint8_t(may_match >> 8));
  }
  const auto same_proof = [&](std::uint32_t a, std::uint32_t b) {
    return colours[a].set == colours[b].set && colours[a].proof_rate == colours[b].proof_rate;
  };
  for (const std::size_t i : pixels_in(proven, same_proof)) {
    const Colour& c = colours[colour_of[i]];
    const std::ptrdiff_t place = std::ptrdiff_t(order[i].dy) * s.stride + order[i].dx;
    if (c.set) {
      tests.set_offset.push_back(place);
      tests.set_mask_at.push_back(c.mask * 2 * DeltaLanes::kByteLanes);
    } else {
      tests.strip_offset.push_back(c.plane * s.plane_size + place);
      tests.strip_bound_at.push_back(DeltaLanes::StripAt(i, c.plane));
      tests.strip_bound_bytes.push_back(c.bound);
    }
  }
  tests.strip_need = budget + 1;
  // Compared in full, the pixels most often proven to differ first: by the palette's lookups
  // when there is a palette, else by the strips.
  std::vector<std::uint32_t> all(colours.size());
  for (std::uint32_t c = 0; c < colours.size(); ++c) all[c] = c;
  std::sort(all.begin(), all.end(), [&](std::uint32_t a, std::uint32_t b) {
    return colours[a].rate != colours[b].rate ? colours[a].rate > colours[b].rate : a < b;
  });
  tests.palette = palette;
  tests.pixel_offset.reserve(order.size());
  tests.pixel_number.reserve(order.size());
  if (palette) tests.palette_tables.reserve(order.size() * 16);
  const auto same_rate = [&](std::uint32_t a, std::uint32_t b) { return colours[a].rate == colours[b].rate; };
  for (const std::size_t i : pixels_in(all, same_rate)) {
    tests.pixel_offset.push_back(std::ptrdiff_t(order[i].dy) * s.stride + order[i].dx);
    tests.pixel_number.push_back(std::uint32_t(i));
    if (palette) {
      const std::uint8_t* table = tables.data() + 16 * colour_of[i];
      tests.palette_tables.insert(tests.palette_tables.end(), table, table + 16);
    }
  }
}

Tests LayOut(const Template& t, const Image& image, const PositionRange& range, ColorDelta delta,
             int budget, const WindowRanges* ranges, const TileRanges* tiles,
             const StripRanges* strips, const PaletteIndex* palette) {
  Tests tests;
  if (strips && strips->width > 0 && range.x1 == strips->x0 && range.y1 == strips->y0) {
    tests.strips = strips;
    AddStripTests(tests, t, delta, budget, palette);
  }
  if (tiles && tiles->columns > 0 && range.x1 == tiles->x0 && range.y1 == tiles->y0) {
    tests.tiles = tiles;
    if (palette) tests.square_sets = palette->square_sets.data();
    for (const Group& group : t.analysis().groups) AddGroup(tests, group, delta, palette);
    const int blocks_x = (range.x2 - range.x1) / kTileSide + 1, blocks_y = (range.y2 - range.y1) / kTileSide + 1;
    if (tests.group_offset.empty()) tests.tiles = nullptr;
    else if (blocks_x * blocks_y >= 64) OrderGroupsByScreen(tests, blocks_x, blocks_y);
  }
  if (ranges && ranges->columns > 0) {
    tests.ranges = ranges;
    for (const Cell& cell : t.analysis().cells) AddCell(tests, cell, delta);
    if (tests.cell_offset.empty()) tests.ranges = nullptr;
    else if (WorthOrdering(range)) OrderCellsByScreen(tests, range);
  }
  // The pixels compared one position or eight at a time, where the strips do not serve.
  if (!tests.strips) {
    for (const PixelTest& p : t.analysis().order) {
      tests.offset.push_back(std::ptrdiff_t(p.dy) * image.stride + p.dx);
      tests.rgb.push_back(p.rgb);
    }
  }
  tests.budget = budget;
  tests.exact = delta.zero();
  tests.delta_word = 0xff000000u | std::uint32_t(delta.r) << 16 | std::uint32_t(delta.g) << 8 |
                     delta.b;
  tests.FillLanes();
  return tests;
}

// Mismatches at one position, stopping as soon as the budget is exceeded.
inline int CountMismatches(const std::uint32_t* corner, const Tests& tests, ColorDelta delta) {
  int mismatches = 0;
  const std::size_t n = tests.offset.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t pixel = corner[tests.offset[i]];
    const bool same = tests.exact ? Rgb(pixel ^ tests.rgb[i]) == 0
                                  : WithinDelta(pixel, tests.rgb[i], delta);
    if (!same && ++mismatches > tests.budget) break;
  }
  return mismatches;
}

// W neighbouring positions at once. The compiler's vector types keep this one portable source;
// the wrappers below compile it for the instruction sets worth having.
// W neighbouring positions from `x`; the first matching one in the row's direction, or -1. The
// lanes before `first_lane` are not asked about: they count as over the budget from the start.
template <int W>
[[gnu::always_inline]] inline int ScanChunk(const std::uint32_t* row, int x, const Tests& tests,
                                            bool right_to_left, int first_lane = 0) {
  using L = Lanes<W>;
  using U32 = typename L::U32;
  const std::size_t n = tests.offset.size();
  const U32 budget = L::Load(tests.budget_lanes);
  const U32 delta_word = L::Load(tests.delta_lanes);
  static constexpr std::uint32_t kLaneNumbers[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  const U32 before_first = (U32)(L::Load(kLaneNumbers) < (budget - budget + std::uint32_t(first_lane)));
  U32 mismatches = before_first & (budget + 1u);
  const std::uint32_t* corner = row + x;
  const std::uint32_t* rgb = tests.rgb_lanes.data();
  // No lane can be over the budget before budget + 1 tests; after that, look every 4.
  std::size_t next_check = std::size_t(tests.budget) + 1;
  for (std::size_t i = 0; i < n; ++i) {
    const U32 pixels = L::Load(corner + tests.offset[i]);
    mismatches -= L::Differs(pixels, L::Load(rgb + i * Tests::kLanes), delta_word, tests.exact);
    if (i + 1 == next_check) {
      if (!L::Any((U32)(mismatches <= budget))) return -1;
      next_check += 4;
    }
  }
  const U32 alive = (U32)(mismatches <= budget);
  if (right_to_left) {
    for (int lane = W - 1; lane >= 0; --lane)
      if (alive[lane]) return x + lane;
  } else {
    for (int lane = 0; lane < W; ++lane)
      if (alive[lane]) return x + lane;
  }
  return -1;
}

// Whether every one of W positions from (x, y) is proven to have more differing pixels than the
// budget by its differing cells alone.
template <int W>
[[gnu::always_inline]] inline bool CellsRejectAll(int x, int y, const Tests& tests) {
  using L = Lanes<W>;
  using U32 = typename L::U32;
  const WindowRanges& r = *tests.ranges;
  const std::ptrdiff_t window = r.index(x, y);
  const std::uint32_t* low = r.low.data() + window;
  const std::uint32_t* high = r.high.data() + window;
  const U32 budget = L::Load(tests.budget_lanes);
  U32 proven = budget - budget;
  const std::size_t n = tests.cell_offset.size();
  const std::ptrdiff_t* offset = tests.cell_offset.data();
  const std::uint32_t* cell_low = tests.cell_low_lanes.data();
  const std::uint32_t* cell_high = tests.cell_high_lanes.data();
  const std::uint32_t* counted = tests.cell_counted_lanes.data();
  // Most positions are rejected after three or four cells: look only after the fourth, then
  // every second, so that the branch is nearly always taken the same way.
  std::size_t next_check = n < 4 ? n : 4;
  for (std::size_t c = 0; c < n; ++c) {
    const std::ptrdiff_t at = offset[c];
    const std::size_t lanes = c * Tests::kLanes;
    const U32 differs = L::SomeChannelAbove(L::Load(low + at), L::Load(cell_high + lanes)) |
                        L::SomeChannelAbove(L::Load(cell_low + lanes), L::Load(high + at));
    proven += differs & L::Load(counted + lanes);
    if (c + 1 == next_check) {
      if (!L::Any((U32)(proven <= budget))) return true;
      next_check = c + 3 < n ? c + 3 : n;
    }
  }
  return false;
}

// Of W neighbouring blocks of positions from block (bi, bj), a bit for each whose every position
// is proven by its differing groups alone to have more differing pixels than the budget.
template <int W>
[[gnu::always_inline]] inline std::uint32_t RejectedBlocks(int bi, int bj, const Tests& tests) {
  using L = Lanes<W>;
  using U32 = typename L::U32;
  const TileRanges& r = *tests.tiles;
  const std::ptrdiff_t square = r.index(bi, bj);
  const std::uint32_t* low = r.low.data() + square;
  const std::uint32_t* high = r.high.data() + square;
  const U32 budget = L::Load(tests.budget_lanes);
  U32 proven = budget - budget;
  const std::size_t n = tests.group_offset.size();
  for (std::size_t g = 0; g < n; ++g) {
    const std::ptrdiff_t at = tests.group_offset[g];
    const std::size_t lanes = g * Tests::kLanes;
    U32 differs = L::SomeChannelAbove(L::Load(low + at), L::Load(tests.group_high_lanes.data() + lanes)) |
                  L::SomeChannelAbove(L::Load(tests.group_low_lanes.data() + lanes), L::Load(high + at));
    if (tests.square_sets)
      differs |= (U32)((L::Load(tests.square_sets + square + at) & L::Load(tests.group_may_match_lanes.data() + lanes)) == 0);
    proven += differs & L::Load(tests.group_counted_lanes.data() + lanes);
    if ((g & 3) == 3 && !L::Any((U32)(proven <= budget))) return (1u << W) - 1;
  }
  const U32 rejected = (U32)(proven > budget);
  std::uint32_t bits = 0;
  for (int lane = 0; lane < W; ++lane) bits |= (rejected[lane] & 1u) << lane;
  return bits;
}

// The blocks of one band of 8 rows of positions left to look at, a bit per block column: most are
// rejected, and the scan goes from one left to the next.
class BlocksLeft {
 public:
  int size() const { return blocks_; }
  bool has(int b) const { return words_[std::size_t(b >> 6)] >> (b & 63) & 1; }
  // The first block left from `b` on, or size().
  int next(int b) const {
    for (std::size_t w = std::size_t(b >> 6); b < blocks_; w = std::size_t(b >> 6)) {
      if (const std::uint64_t rest = words_[w] >> (b & 63)) return std::min(blocks_, b + __builtin_ctzll(rest));
      b = int(w + 1) * 64;
    }
    return blocks_;
  }
  void Reset(int blocks) {
    blocks_ = blocks;
    words_.assign(std::size_t(blocks + 63) / 64, 0);
  }
  // Bits for the blocks from `b` (whose bits all fall in one word).
  void Add(int b, std::uint64_t bits) { words_[std::size_t(b >> 6)] |= bits << (b & 63); }

 private:
  int blocks_ = 0;
  std::vector<std::uint64_t> words_;
};

// Which blocks of one band of 8 rows of positions (block row bj) are left to look at.
template <int W>
[[gnu::always_inline]] inline void SurvivingBlocks(int bj, int blocks, const Tests& tests, BlocksLeft& left) {
  static_assert(64 % W == 0, "the blocks of one call fall in one word");
  left.Reset(blocks);
  for (int bi = 0; bi < blocks; bi += W) {
    const std::uint32_t rejected = RejectedBlocks<W>(bi, bj, tests);
    left.Add(bi, ~rejected & LowBits(std::min(W, blocks - bi)));
  }
}

// Of the 4 W strips from strip `at_strip` (the first one's byte in plane 0), a bit for each one
// not proven to differ in more pixels than the budget over its band: the palette's set proofs and
// the strips', the kind more often met first. Byte counters, in batches of at most 255 proofs.
// With `full`, each position from `at_strip` is compared in every channel in the single rows'
// planes, so that the bits left are the positions that match. With AVX2 the scan counts with
// survivors32.h instead, which loads fewer vectors: the full comparison, and the strips' proofs
// where there are no set proofs.
static_assert(kStripHeight == kTileSide, "a band of strips is a row of blocks");
template <int W, bool full, bool with_sets = false>
[[gnu::always_inline]] inline std::uint32_t AliveStrips(std::ptrdiff_t at_strip, const Tests& tests) {
  using U8 = typename Lanes<W>::U8;
  constexpr int N = int(sizeof(U8));
  const std::uint8_t* base = (full ? tests.strips->single() : tests.strips->bytes.data()) + at_strip;
  const std::size_t sets = with_sets ? tests.set_offset.size() : 0;
  const std::uint8_t* set_base = sets ? tests.palette->sets.data() + at_strip : nullptr;
  const bool wide_sets = with_sets && tests.palette->colours.size() >= 8;
  const std::size_t ranges = full ? 0 : tests.strip_offset.size();
  const std::size_t n = full ? tests.pixel_offset.size() : sets + ranges;
  const std::ptrdiff_t* offset = full ? tests.pixel_offset.data() : tests.strip_offset.data();
  const std::uint8_t* bound = full ? tests.lanes->pixel_bounds.data() : tests.lanes->strip_bounds.data();
  const std::size_t* bound_at = tests.strip_bound_at.data();  // for the strips
  const std::uint32_t* number = tests.pixel_number.data();     // for the full comparison
  const std::ptrdiff_t plane = tests.strips->plane_size;
  // The first batch's target is the need in every lane (see batch_counts.h).
  const int need = tests.strip_need;
  U8 target = {};
  target += std::uint8_t(need < 255 ? need : 255);
  bool last_batch = need <= 255;  // every target is all a lane still needs
  int remaining[N];
  std::size_t i = 0;
  while (true) {
    const std::size_t first = i, end = n - i > 255 ? i + 255 : n;
    U8 count = target - target;
    for (std::size_t next_check = i + 16; i < end; ++i) {
      if constexpr (full) {
        const std::uint8_t* at = base + offset[i];
        const std::uint8_t* bounds = bound + DeltaLanes::PixelAt(number[i]);
        constexpr int kByteLanes = DeltaLanes::kByteLanes;
        U8 differs = {};
        if (tests.exact) {  // the lowest value that matches is the only one
          U8 same = ~differs;
          for (int c = 0; c < 3; ++c) {
            U8 v, value;
            std::memcpy(&v, at + c * plane, N);
            std::memcpy(&value, bounds + 2 * c * kByteLanes, N);
            same &= (U8)(v == value);
          }
          differs = ~same;
        } else {
          for (int c = 0; c < 3; ++c) {
            U8 v, low, high;
            std::memcpy(&v, at + c * plane, N);
            std::memcpy(&low, bounds + 2 * c * kByteLanes, N);
            std::memcpy(&high, bounds + (2 * c + 1) * kByteLanes, N);
            differs |= (U8)(v < low) | (U8)(v > high);
          }
        }
        count -= differs;
      } else if (with_sets && (tests.sets_first ? i < sets : i >= ranges)) {  // no colour of the set may match
        const std::size_t k = tests.sets_first ? i : i - ranges;
        U8 low, mask_low;
        const std::uint8_t* at = set_base + tests.set_offset[k];
        const std::uint8_t* mask = tests.set_mask_lanes.data() + tests.set_mask_at[k];
        std::memcpy(&low, at, N);
        std::memcpy(&mask_low, mask, N);
        U8 open = low & mask_low;
        if (wide_sets) {  // colours 8 to 15
          U8 high, mask_high;
          std::memcpy(&high, at + plane, N);  // the sets' planes are laid out as the strips'
          std::memcpy(&mask_high, mask + DeltaLanes::kByteLanes, N);
          open |= high & mask_high;
        }
        count -= (U8)(open == 0);
      } else {
        const std::size_t k = with_sets && tests.sets_first ? i - sets : i;
        U8 v, b;
        std::memcpy(&v, base + offset[k], N);
        std::memcpy(&b, bound + bound_at[k], N);
        count -= (U8)(v > b);
      }
      if (i + 1 == next_check) {
        if (last_batch && !Lanes<W>::Any((typename Lanes<W>::U32)(count < target))) return 0;
        next_check += 8;
      }
    }
    if (end == n && last_batch) return Lanes<W>::ByteBits((U8)(count < target));
    std::uint8_t counts[N], target_bytes[N];
    std::memcpy(counts, &count, N);
    const BatchOutcome outcome = TakeOutBatch(N, first == 0, need, counts, remaining, target_bytes);
    if (!outcome.any_left) return 0;
    if (end == n) return LanesLeft(N, remaining);
    std::memcpy(&target, target_bytes, N);
    last_batch = outcome.all_targets;
  }
}

// The runs of positions of one band of kStripHeight rows (from y) left to look at: the strips not
// proven to differ, in blocks not rejected when `blocks` is given.
template <int W>
[[gnu::always_inline]] inline void SurvivingRuns(int y, const PositionRange& range, const Tests& tests,
                                                 const BlocksLeft* blocks, std::vector<std::pair<int, int>>& runs) {
  constexpr int N = 4 * W;
  const StripRanges& s = *tests.strips;
  const int count = range.x2 - range.x1 + 1;
  runs.clear();
  int run_start = -1;
  const auto close_run = [&](int end) {
    if (run_start >= 0) runs.push_back({range.x1 + run_start, range.x1 + end - 1});
    run_start = -1;
  };
  const bool with_sets = !tests.set_offset.empty();
  static_assert(N % kTileSide == 0, "a chunk of strips holds whole blocks");
  // The chunk of N that holds the first position of the first block left from block b (count
  // when none is left).
  const auto chunk_from = [&](int b) {
    if (!blocks) return b * kTileSide;
    const int next = blocks->next(b);
    return next < blocks->size() ? next * kTileSide / N * N : count;
  };
  int after_last = 0;  // the position after the last chunk looked at
  for (int x = chunk_from(0); x < count; x = chunk_from((x + N) / kTileSide)) {
    // The chunks passed over held no block left: a run left open ends where they begin.
    if (x != after_last) close_run(after_last);
    after_last = x + N;
    const int last = x + N < count ? x + N - 1 : count - 1;
    // The positions of the blocks left, a bit each (x is a multiple of the block side).
    std::uint32_t on = LowBits(last - x + 1);
    if (blocks) {
      std::uint32_t in_blocks = 0;
      for (int b = x / kTileSide; b <= last / kTileSide; ++b)
        if (blocks->has(b)) in_blocks |= 0xffu << (b * kTileSide - x);
      on &= in_blocks;
    }
    if (on) {
      const std::ptrdiff_t at = s.index(range.x1 + x, y);
      if (with_sets)
        on &= AliveStrips<W, false, true>(at, tests);
      else if constexpr (W == 8)
        on &= StripProofSurvivors32(s.bytes.data() + at, tests.strip_offset.data(), tests.strip_bound_bytes.data(),
                                    tests.strip_offset.size(), tests.strip_need);
      else
        on &= AliveStrips<W, false>(at, tests);
    }
    // Runs from the bits: a run left open by the chunk before goes on at bit 0.
    for (int l = 0; l <= last - x;) {
      const std::uint32_t rest = on >> l;
      if (!(rest & 1)) {
        close_run(x + l);
        if (!rest) break;
        l += __builtin_ctz(rest);
        continue;
      }
      if (run_start < 0) run_start = x + l;
      const std::uint32_t zeros = ~rest;
      if (!zeros) break;  // on to the chunk's end (bits past `last` are 0, so only at 32)
      l += __builtin_ctz(zeros);
    }
  }
  close_run(std::min(count, after_last));
}

// W positions from (x, y): the cells first, the pixels only where the cells leave doubt.
template <int W>
[[gnu::always_inline]] inline int Chunk(const std::uint32_t* row, int x, int y, const Tests& tests,
                                        bool right_to_left) {
  if (tests.ranges && CellsRejectAll<W>(x, y, tests)) return -1;
  return ScanChunk<W>(row, x, tests, right_to_left);
}

// One row of positions, x from `x1` to `x2`, in chunks of W taken in the row's direction; the
// last chunk overlaps the one before rather than leaving a rest (positions it sees again did not
// match before, so they cannot be reported twice). Rows narrower than W go one by one. Returns
// the first matching x in the row's direction, or -1.
template <int W>
[[gnu::always_inline]] inline int ScanRow(const std::uint32_t* row, int y, int x1, int x2,
                                          const Tests& tests, ColorDelta delta,
                                          bool right_to_left);

// A row of positions whose blocks of 8 (from x1) are looked at only where they are left.
template <int W>
[[gnu::always_inline]] inline int ScanRowBlocks(const std::uint32_t* row, int y, int x1, int x2,
                                                const Tests& tests, ColorDelta delta,
                                                bool right_to_left, const BlocksLeft& left) {
  const int blocks = left.size();
  for (int k = 0; k < blocks; ++k) {
    const int bi = right_to_left ? blocks - 1 - k : k;
    if (!left.has(bi)) continue;
    const int from = x1 + bi * kTileSide, to = std::min(x2, from + kTileSide - 1);
    if (const int x = ScanRow<W>(row, y, from, to, tests, delta, right_to_left); x >= 0) return x;
  }
  return -1;
}

// A row of positions looked at only in the given runs, 4 W positions at a time compared in full
// (a byte per position and channel), every pixel until each position has more differing pixels
// than the budget; the first position left matches. The windows: run_windows.h.
template <int W>
[[gnu::always_inline]] inline int ScanRowRuns(int y, const Tests& tests, bool right_to_left,
                                              const std::vector<std::pair<int, int>>& runs) {
  const StripRanges& s = *tests.strips;
  int found = -1;
  ForEachWindow(runs, 4 * W, s.x0, right_to_left, [&](int x0, std::uint32_t bits) __attribute__((always_inline)) {
    // The palette's lookups first (AVX2 only): they reject most positions over panels and text
    // at a fraction of the cost; the positions they leave are compared in full.
    if (W == 8 && tests.palette)
      bits &= PaletteSurvivors32(tests.palette->index.data() + s.index(x0, y), tests.pixel_offset.data(),
                                 tests.palette_tables.data(), tests.pixel_offset.size(), tests.strip_need);
    if (bits) {
      if constexpr (W == 8)
        bits &= FullComparisonSurvivors32(s.single() + s.index(x0, y), s.plane_size, tests.pixel_offset.data(),
                                          tests.lanes->pixel_records.data(), tests.pixel_number.data(),
                                          tests.pixel_offset.size(), tests.strip_need);
      else
        bits &= AliveStrips<W, true>(s.index(x0, y), tests);
    }
    if (bits) found = x0 + (right_to_left ? 31 - __builtin_clz(bits) : __builtin_ctz(bits));
    return bits != 0;
  });
  return found;
}

template <int W>
[[gnu::always_inline]] inline int ScanRow(const std::uint32_t* row, int y, int x1, int x2,
                                          const Tests& tests, ColorDelta delta,
                                          bool right_to_left) {
  if (x2 - x1 + 1 < W) {
    // One chunk that ends at x2, its lanes before x1 left out: the positions before x1 keep the
    // template inside the image wherever the chunk starts inside it. One position at a time only
    // at the image's left edge.
    if (x2 - W + 1 >= 0) return ScanChunk<W>(row, x2 - W + 1, tests, right_to_left, x1 - (x2 - W + 1));
    for (int i = 0; i <= x2 - x1; ++i) {
      const int x = right_to_left ? x2 - i : x1 + i;
      if (CountMismatches(row + x, tests, delta) <= tests.budget) return x;
    }
    return -1;
  }
  const int last = x2 - W + 1;  // the start of the last whole chunk
  if (!right_to_left) {
    for (int x = x1;; x += W) {
      if (x > last) x = last;
      if (const int found = Chunk<W>(row, x, y, tests, false); found >= 0) return found;
      if (x == last) return -1;
    }
  }
  for (int x = last;; x -= W) {
    if (x < x1) x = x1;
    if (const int found = Chunk<W>(row, x, y, tests, true); found >= 0) return found;
    if (x == x1) return -1;
  }
}

// The entries of a list scanned together row by row, so that the rows each template's cells
// look at are still in the cache for the next template. A template that matches in a row has
// its first position there; the templates after it in the list no longer matter, and once the
// first template still searched has matched, the scan is over.
template <int W>
[[gnu::always_inline]] inline Match ScanRows(const Image& image, std::span<const ScanEntry> entries,
                                             std::span<const Tests> tests, ColorDelta delta,
                                             int direction) {
  const bool bottom_up = direction == 1 || direction == 3;
  const bool right_to_left = direction == 2 || direction == 3;
  int top = 1 << 30, bottom = -1;
  for (const ScanEntry& e : entries) {
    top = e.range.y1 < top ? e.range.y1 : top;
    bottom = e.range.y2 > bottom ? e.range.y2 : bottom;
  }
  Match found;
  std::size_t searched = entries.size();  // entries from here on can no longer win
  // Per entry with tiles: the band of 8 rows its surviving blocks were worked out for.
  // Per call, not per thread (see scratch_pool.h).
  std::vector<BlocksLeft> alive(entries.size());
  std::vector<std::vector<std::pair<int, int>>> runs(entries.size());
  std::vector<int> band(entries.size(), -1);
  for (int i = 0; i <= bottom - top && searched > 0; ++i) {
    const int y = bottom_up ? bottom - i : top + i;
    const std::uint32_t* row = image.row(y);
    for (std::size_t e = 0; e < searched; ++e) {
      const PositionRange& range = entries[e].range;
      if (y < range.y1 || y > range.y2) continue;
      if (tests[e].strips) {
        const int bj = (y - range.y1) / kStripHeight;
        if (band[e] != bj) {
          if (tests[e].tiles)
            SurvivingBlocks<W>(bj, (range.x2 - range.x1) / kTileSide + 1, tests[e], alive[e]);
          SurvivingRuns<W>(range.y1 + bj * kStripHeight, range, tests[e],
                           tests[e].tiles ? &alive[e] : nullptr, runs[e]);
          band[e] = bj;
        }
        const int x = ScanRowRuns<W>(y, tests[e], right_to_left, runs[e]);
        if (x < 0) continue;
        found = Match{entries[e].index, x, y};
        searched = e;
        break;
      }
      if (tests[e].tiles) {
        const int bj = (y - range.y1) / kTileSide;
        if (band[e] != bj) {
          SurvivingBlocks<W>(bj, (range.x2 - range.x1) / kTileSide + 1, tests[e], alive[e]);
          band[e] = bj;
        }
        const int x = ScanRowBlocks<W>(row, y, range.x1, range.x2, tests[e], delta, right_to_left, alive[e]);
        if (x < 0) continue;
        found = Match{entries[e].index, x, y};
        searched = e;
        break;
      }
      const int x = ScanRow<W>(row, y, range.x1, range.x2, tests[e], delta, right_to_left);
      if (x < 0) continue;
      found = Match{entries[e].index, x, y};
      searched = e;
      break;
    }
  }
  return found;
}

using ScanFunction = Match (*)(const Image&, std::span<const ScanEntry>, std::span<const Tests>,
                               ColorDelta, int);

Match ScanPortable(const Image& image, std::span<const ScanEntry> entries,
                   std::span<const Tests> tests, ColorDelta delta, int direction) {
  return ScanRows<4>(image, entries, tests, delta, direction);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("sse2")]] Match ScanSse2(const Image& image, std::span<const ScanEntry> entries,
                                       std::span<const Tests> tests, ColorDelta delta,
                                       int direction) {
  return ScanRows<4>(image, entries, tests, delta, direction);
}

[[gnu::target("avx2")]] Match ScanAvx2(const Image& image, std::span<const ScanEntry> entries,
                                       std::span<const Tests> tests, ColorDelta delta,
                                       int direction) {
  return ScanRows<8>(image, entries, tests, delta, direction);
}
#endif

}  // namespace

bool Accepts(const Image& image, Position p, const Template& t, ColorDelta delta, int budget) {
  if (budget < 0) return false;
  const std::uint32_t* corner = image.row(p.y) + p.x;
  const auto& order = t.analysis().order;
  int mismatches = 0;
  // The exact pass checks its candidates with exact colours: a pixel differs when any of its
  // colour bits does.
  const auto same = [&](std::uint32_t pixel, std::uint32_t rgb) {
    return delta.zero() ? Rgb(pixel ^ rgb) == 0 : WithinDelta(pixel, rgb, delta);
  };
  for (const PixelTest& test : order) {
    const std::uint32_t pixel = corner[std::ptrdiff_t(test.dy) * image.stride + test.dx];
    if (!same(pixel, test.rgb) && ++mismatches > budget) return false;
  }
  return true;
}

Match ScanList(const Image& image, std::span<const ScanEntry> entries, ColorDelta delta,
               int direction, const Rect* area) {
  const auto scratch = ScratchPool<ScanScratch>::Shared().Borrow();
  WindowRanges& ranges = scratch->ranges;
  TileRanges& tiles = scratch->tiles;
  StripRanges& strips = scratch->strips;
  // Over a small area of exact colours the cells serve better than the strips.
  const bool use_strips =
      area && (!delta.zero() || std::int64_t(area->width()) * area->height() >= 65536);
  const PaletteIndex* palette = nullptr;
  if (area && use_strips) {
    ComputeStripRanges(image, *area, strips);
    TileRangesFromStrips(strips, tiles);
    // The palette's lookups take AVX2, and over a whole client they would not pay.
    if (!delta.zero() && CurrentSimdLevel() == SimdLevel::kAvx2 &&
        std::int64_t(area->width()) * area->height() <= PaletteIndex::kMostPixels) {
      ComputePaletteIndex(strips, scratch->palette);
      if (!scratch->palette.empty()) {
        ComputeSquareSets(strips, tiles, scratch->palette);
        palette = &scratch->palette;
      }
    }
  } else if (area) {
    ComputeTileRanges(image, *area, tiles);
  }
  bool have_ranges = false;
  std::vector<ScanEntry> useful;
  std::vector<Tests> tests;
  for (const ScanEntry& e : entries) {
    if (e.budget < 0 || e.range.empty()) continue;
    useful.push_back(e);
    tests.push_back(LayOut(*e.t, image, e.range, delta, e.budget, have_ranges ? &ranges : nullptr,
                           area ? &tiles : nullptr, use_strips ? &strips : nullptr, palette));
    // The cells' ranges only for a template the strips do not serve.
    if (area && !have_ranges && !tests.back().strips) {
      ComputeWindowRanges(image, *area, ranges);
      have_ranges = true;
      tests.back() = LayOut(*e.t, image, e.range, delta, e.budget, &ranges, &tiles, nullptr, nullptr);
    }
  }
  if (useful.empty()) return {};
  ScanFunction scan = ScanPortable;
#if defined(__x86_64__) || defined(__i386__)
  switch (CurrentSimdLevel()) {
    case SimdLevel::kAvx2: scan = ScanAvx2; break;
    case SimdLevel::kSse2: scan = ScanSse2; break;
    default: break;
  }
#endif
  return scan(image, useful, tests, delta, direction);
}

}  // namespace orvo::vision::detail
