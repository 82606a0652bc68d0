// The fast search against the plain reference on many random cases.

#include <gtest/gtest.h>

#include <random>

#include "each_simd_level.h"
#include "reference_find_pic.h"
#include "vision/exact_list_plan.h"
#include "vision/find_pic.h"

namespace orvo::vision {
namespace {

class RandomCases {
 public:
  explicit RandomCases(unsigned seed) : rng_(seed) {}

  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  // How many pixels a w x h template cut at `similarity` has changed: mostly up to its budget k
  // (it must be found), else more (it must not be found there).
  int Changes(int w, int h, double similarity) {
    const int k = std::max(0, MismatchBudget(w * h, similarity));
    return Chance(0.6) ? Int(0, k) : Int(k + 1, 2 * k + 2);
  }
  // A region about the whole image, each side a few pixels in or past its edge.
  Rect Around(const Image& image) {
    return {Int(-3, 5), Int(-3, 5), image.width - Int(-3, 5), image.height - Int(-3, 5)};
  }

  // Few colours make accidental near-matches common; many make matches rare.
  std::uint32_t Color(int palette) {
    if (palette == 0) return std::uint32_t(rng_()) & 0xffffff;
    const std::uint32_t base = 0x9e3779b9u * std::uint32_t(Int(1, palette));
    return base & 0xffffff;
  }
  // A colour near `c`, each channel moved by up to `spread`.
  std::uint32_t Near(std::uint32_t c, int spread) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
      const int v = std::clamp(int(c >> shift & 0xff) + Int(-spread, spread), 0, 255);
      out |= std::uint32_t(v) << shift;
    }
    return out;
  }

  Image Picture(int w, int h, int palette) {
    Image image(w, h);
    if (Chance(0.3)) image.stride = w + Int(1, 5);  // rows with a gap after them
    image.pixels.assign(std::size_t(image.stride) * h, 0xff000000u);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.set(x, y, 0xff000000u | Color(palette));
    return image;
  }

  // Flat rectangles over each other, as interface panels and sprites with areas of one colour.
  Image Blocks(int w, int h, int palette) {
    Image image = Picture(w, h, palette);
    for (int n = Int(5, 25); n > 0; --n) {
      const int x0 = Int(0, w - 1), y0 = Int(0, h - 1);
      const int x1 = std::min(w - 1, x0 + Int(2, 30)), y1 = std::min(h - 1, y0 + Int(2, 30));
      const std::uint32_t c = 0xff000000u | Color(palette);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) image.set(x, y, c);
    }
    return image;
  }

  // What a game's screen is made of: a gradient behind, textured scenery, flat panels with a
  // border and two-colour text (strokes of ink on the panel's colour), gradient buttons.
  Image GameLike(int w, int h) {
    Image image(w, h);
    if (Chance(0.3)) image.stride = w + Int(1, 5);
    image.pixels.assign(std::size_t(image.stride) * h, 0xff000000u);
    const std::uint32_t top = Color(0), bottom = Color(0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.set(x, y, 0xff000000u | Mix(top, bottom, y, h));
    const auto box = [&](int& x0, int& y0, int& x1, int& y1, int most) {
      x0 = Int(0, w - 1), y0 = Int(0, h - 1);
      x1 = std::min(w - 1, x0 + Int(4, most)), y1 = std::min(h - 1, y0 + Int(4, most));
    };
    for (int n = Int(1, 3); n > 0; --n) {  // scenery: noise around one colour
      int x0, y0, x1, y1;
      box(x0, y0, x1, y1, 60);
      const std::uint32_t base = Color(0);
      const int spread = Int(4, 60);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) image.set(x, y, 0xff000000u | Near(base, spread));
    }
    for (int n = Int(2, 5); n > 0; --n) {  // panels of text, or gradient buttons
      int x0, y0, x1, y1;
      box(x0, y0, x1, y1, 70);
      const std::uint32_t panel = Color(Chance(0.5) ? 0 : 4), ink = Color(0), border = Color(0);
      const bool gradient = Chance(0.3);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const bool edge = x == x0 || x == x1 || y == y0 || y == y1;
          image.set(x, y, 0xff000000u | (edge ? border : gradient ? Mix(panel, ink, x - x0, x1 - x0 + 1) : panel));
        }
      if (gradient) continue;
      for (int strokes = (x1 - x0) * (y1 - y0) / 12; strokes > 0; --strokes) {
        int x = Int(x0 + 1, std::max(x0 + 1, x1 - 1)), y = Int(y0 + 1, std::max(y0 + 1, y1 - 1));
        const bool across = Chance(0.5);
        for (int len = Int(1, 5); len > 0 && x < x1 && y < y1; --len, across ? ++x : ++y)
          image.set(x, y, 0xff000000u | ink);
      }
    }
    return image;
  }

  // A screen of text only: strokes of one ink on one panel colour, everywhere. Every short
  // piece of a template cut from such text turns up all over it.
  Image Text(int w, int h, std::uint32_t panel, std::uint32_t ink) {
    Image image(w, h);
    for (auto& p : image.pixels) p = 0xff000000u | panel;
    for (int strokes = w * h / 10; strokes > 0; --strokes) {
      int x = Int(0, w - 1), y = Int(0, h - 1);
      const bool across = Chance(0.5);
      for (int len = Int(1, 6); len > 0 && x < w && y < h; --len, across ? ++x : ++y)
        image.set(x, y, 0xff000000u | ink);
    }
    return image;
  }

  // A template cut from the image (so it matches there), changed in up to `changes` pixels, its
  // corners sometimes painted one colour so that it has a transparent colour.
  TemplatePtr Cut(const Image& image, int w, int h, int changes, int spread) {
    const int x0 = Int(0, image.width - w), y0 = Int(0, image.height - h);
    Image t(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) t.set(x, y, image.at(x0 + x, y0 + y));
    if (Chance(0.3)) {
      const std::uint32_t key = 0xff000000u | Color(0);
      for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) t.set(x, y, key);
      for (int i = Int(0, w * h / 3); i > 0; --i) t.set(Int(0, w - 1), Int(0, h - 1), key);
    }
    for (int i = 0; i < changes; ++i) {
      const int x = Int(0, w - 1), y = Int(0, h - 1);
      t.set(x, y, 0xff000000u | Near(t.at(x, y), spread));
    }
    return std::make_shared<const Template>(std::move(t));
  }

  // The template with each channel moved by one amount up to the delta (within 0..255).
  TemplatePtr Tinted(const Template& t, ColorDelta delta) {
    const int shift[3] = {Int(-delta.r, delta.r), Int(-delta.g, delta.g), Int(-delta.b, delta.b)};
    Image image = t.image();
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        std::uint32_t p = 0xff000000u;
        for (int c = 0; c < 3; ++c) {
          const int v = std::clamp(int(image.at(x, y) >> (16 - 8 * c) & 0xff) + shift[c], 0, 255);
          p |= std::uint32_t(v) << (16 - 8 * c);
        }
        image.set(x, y, p);
      }
    return std::make_shared<const Template>(std::move(image));
  }

  // Between two colours, at step i of n.
  static std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int i, int n) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
      const int va = int(a >> shift & 0xff), vb = int(b >> shift & 0xff);
      out |= std::uint32_t(va + (vb - va) * i / std::max(1, n - 1)) << shift;
    }
    return out;
  }

  ColorDelta Delta() {
    switch (Int(0, 3)) {
      case 0: return {};
      case 1: { const auto d = std::uint8_t(Int(1, 12)); return {d, d, d}; }
      case 2: return {std::uint8_t(Int(0, 30)), std::uint8_t(Int(0, 30)), std::uint8_t(Int(0, 30))};
      default: return {0x50, 0x50, 0x50};
    }
  }

  double Similarity() {
    const double common[] = {1.0, 0.95, 0.9, 0.9, 0.8, 0.5, 0.3};
    if (Chance(0.8)) return common[Int(0, 6)];
    return Int(0, 1000) / 1000.0;
  }

 private:
  std::mt19937 rng_;
};

struct Stats {
  int cases = 0, found = 0;
};

// One case: the search answers what the reference does; counted in `stats`.
void CheckAgainstReference(const Image& image, const Rect& region, const std::vector<TemplatePtr>& list,
                           ColorDelta delta, double similarity, int direction, int i, Stats& stats) {
  const Match want = testing::ReferenceFindPic(image, region, list, delta, similarity, direction);
  ASSERT_EQ(FindPic(image, region, list, delta, similarity, direction), want)
      << "case " << i << " similarity " << similarity << " direction " << direction;
  ++stats.cases;
  stats.found += want.found();
}

void RunCases(unsigned seed, int count, int max_side, Stats& stats) {
  RandomCases r(seed);
  for (int i = 0; i < count; ++i) {
    const int palette = r.Chance(0.2) ? 0 : r.Int(2, 6);
    const Image image = r.Picture(r.Int(1, max_side), r.Int(1, max_side), palette);
    const ColorDelta delta = r.Delta();
    const double similarity = r.Similarity();
    std::vector<TemplatePtr> list;
    for (int n = r.Int(1, 5); n > 0; --n) {
      if (r.Chance(0.15)) {
        list.push_back(nullptr);  // an empty or missing name
        continue;
      }
      const int w = r.Int(1, std::min(image.width, 12)), h = r.Int(1, std::min(image.height, 12));
      const int k = std::max(0, MismatchBudget(w * h, similarity));
      const int changes = r.Chance(0.5) ? r.Int(0, k) : r.Int(0, k + 3);
      list.push_back(r.Cut(image, w, h, changes, r.Chance(0.5) ? 255 : delta.r + 2));
    }
    Rect region{r.Int(-5, image.width), r.Int(-5, image.height), 0, 0};
    region.x2 = region.x1 + r.Int(-1, image.width + 5);
    region.y2 = region.y1 + r.Int(-1, image.height + 5);
    if (r.Chance(0.3)) region = {0, 0, image.width - 1, image.height - 1};
    const int direction = r.Int(0, 3);

    const Match want = testing::ReferenceFindPic(image, region, list, delta, similarity, direction);
    const Match got = FindPic(image, region, list, delta, similarity, direction);
    ++stats.cases;
    stats.found += want.found();
    ASSERT_EQ(got, want) << "seed " << seed << " case " << i << ": image " << image.width << "x"
                         << image.height << " region " << region.x1 << "," << region.y1 << ","
                         << region.x2 << "," << region.y2 << " delta " << int(delta.r) << ","
                         << int(delta.g) << "," << int(delta.b) << " similarity " << similarity
                         << " direction " << direction;
  }
}

class FindPicRandom : public testing::EachSimdLevel {};

INSTANTIATE_TEST_SUITE_P(EachInstructionSet, FindPicRandom, testing::kSimdLevels,
                         testing::SimdLevelName);

TEST_P(FindPicRandom, AgreesWithTheReferenceOnSmallPictures) {
  Stats stats;
  RunCases(1, 3000, 24, stats);
  // The generator must give both outcomes often, or the comparison proves little.
  EXPECT_GT(stats.found, stats.cases / 5);
  EXPECT_LT(stats.found, stats.cases * 4 / 5);
}

TEST_P(FindPicRandom, AgreesWithTheReferenceOnLargerPictures) {
  Stats stats;
  RunCases(2, 200, 120, stats);
  EXPECT_GT(stats.found, stats.cases / 5);
  EXPECT_LT(stats.found, stats.cases * 4 / 5);
}

// Colour deltas over pictures big enough for the proof of whole differing 4 x 4 cells, with
// changed pixels sometimes within the delta and sometimes beyond it.
TEST_P(FindPicRandom, WideDeltasAgreeWithTheReference) {
  RandomCases r(4);
  Stats stats;
  for (int i = 0; i < 100; ++i) {
    const int palette = r.Chance(0.5) ? 0 : r.Int(3, 8);
    const Image image = r.Chance(0.5) ? r.Blocks(r.Int(70, 90), r.Int(70, 90), palette)
                                      : r.Picture(r.Int(70, 90), r.Int(70, 90), palette);
    const std::uint8_t d = std::uint8_t(std::vector<int>{8, 0x20, 0x50}[r.Int(0, 2)]);
    const ColorDelta delta{d, std::uint8_t(r.Chance(0.5) ? d : d / 2), d};
    const double similarity = std::vector<double>{1.0, 0.95, 0.9, 0.8}[r.Int(0, 3)];
    std::vector<TemplatePtr> list;
    for (int n = r.Int(1, 3); n > 0; --n) {
      const int w = r.Int(4, 16), h = r.Int(4, 16);
      TemplatePtr t = r.Cut(image, w, h, r.Changes(w, h, similarity), d + 10);
      if (r.Chance(0.5)) t = r.Tinted(*t, delta);  // lit differently: every pixel moved, within the delta
      list.push_back(t);
    }
    const Rect region = r.Around(image);
    const int direction = r.Int(0, 3);
    ASSERT_NO_FATAL_FAILURE(CheckAgainstReference(image, region, list, delta, similarity, direction, i, stats));
  }
  EXPECT_GT(stats.found, stats.cases / 4);
  EXPECT_LT(stats.found, stats.cases * 9 / 10);
}

// Screens of flat panels in two or three colours (as interface panels and two-colour text) and
// templates of several 8 x 8 cells cut from them, so that whole blocks of positions are rejected
// by the groups of each cell: exact colours and wide deltas, planted copies with up to k (and
// sometimes more) changed pixels, some with transparent pixels, in every direction.
TEST_P(FindPicRandom, PanelsAndLargeTemplatesAgreeWithTheReference) {
  RandomCases r(5);
  Stats stats;
  for (int i = 0; i < 40; ++i) {
    const Image image = r.Blocks(r.Int(72, 96), r.Int(72, 96), r.Int(2, 3));
    const ColorDelta delta = r.Chance(0.5) ? ColorDelta{} : ColorDelta{0x50, 0x50, 0x50};
    const double similarity = std::vector<double>{1.0, 0.9, 0.8}[r.Int(0, 2)];
    std::vector<TemplatePtr> list;
    for (int n = r.Int(1, 2); n > 0; --n) {
      const int w = r.Int(12, 32), h = r.Int(12, 32);
      list.push_back(r.Cut(image, w, h, r.Changes(w, h, similarity), 255));
    }
    const Rect region = r.Around(image);
    const int direction = r.Int(0, 3);
    ASSERT_NO_FATAL_FAILURE(CheckAgainstReference(image, region, list, delta, similarity, direction, i, stats));
  }
  EXPECT_GT(stats.found, stats.cases / 5);
  EXPECT_LT(stats.found, stats.cases * 9 / 10);
}

// Game-like screens (gradients, scenery, panels of two-colour text, gradient buttons) big enough
// for the proofs over bands of positions, and templates of 12 to 40 pixels cut from them or from
// another such screen (mostly absent there): exact colours down to similarity 0.3, wide deltas,
// planted copies with up to k (and sometimes more) changed pixels, tinted within the delta, with
// transparent pixels, in every direction, over the whole screen or a region of it.
TEST_P(FindPicRandom, GameLikeScreensAgreeWithTheReference) {
  RandomCases r(6);
  Stats stats;
  for (int i = 0; i < 60; ++i) {
    const Image image = r.GameLike(r.Int(100, 180), r.Int(80, 140));
    const Image other = r.GameLike(image.width, image.height);
    const ColorDelta delta = std::vector<ColorDelta>{{}, {}, {0x50, 0x50, 0x50}, {0x20, 0x10, 0x30}}[r.Int(0, 3)];
    const double similarity = std::vector<double>{1.0, 0.9, 0.9, 0.8, 0.3}[r.Int(0, 4)];
    std::vector<TemplatePtr> list;
    for (int n = r.Int(1, 4); n > 0; --n) {
      const int w = r.Int(12, 40), h = r.Int(12, 40);
      const int changes = r.Changes(w, h, similarity);
      TemplatePtr t = r.Cut(r.Chance(0.6) ? other : image, w, h, changes, r.Chance(0.5) ? 255 : delta.r + 10);
      if (!delta.zero() && r.Chance(0.4)) t = r.Tinted(*t, delta);
      list.push_back(t);
    }
    Rect region = r.Around(image);
    if (r.Chance(0.3)) region = {r.Int(0, 30), r.Int(0, 30), image.width - r.Int(0, 30), image.height - r.Int(0, 30)};
    const int direction = r.Int(0, 3);
    ASSERT_NO_FATAL_FAILURE(CheckAgainstReference(image, region, list, delta, similarity, direction, i, stats));
  }
  EXPECT_GT(stats.found, stats.cases / 5);
  EXPECT_LT(stats.found, stats.cases * 9 / 10);
}

// Colour deltas over panels of text in exact colours with a patch of scenery, searched over a
// region of a few tens of thousands of pixels: the palette of the region rejects positions by
// lookups before the full comparison. Templates cut from the text (changed in up to k pixels,
// or more) or from another panel, tinted within the delta, with transparent pixels.
TEST_P(FindPicRandom, TextPanelsWithColourDeltasAgreeWithTheReference) {
  RandomCases r(11);
  Stats stats;
  for (int i = 0; i < 24; ++i) {
    const std::uint32_t panel = r.Color(0), ink = r.Color(0);
    Image image = r.Text(r.Int(110, 150), r.Int(200, 320), panel, ink);
    const int patch_x = r.Int(0, image.width - 30), patch_y = r.Int(0, image.height - 30);
    const std::uint32_t ground = r.Color(0);
    for (int y = patch_y; y < patch_y + 30; ++y)
      for (int x = patch_x; x < patch_x + 30; ++x) image.set(x, y, 0xff000000u | r.Near(ground, 30));
    const Image other = r.Text(60, 60, panel, r.Chance(0.5) ? ink : r.Color(0));
    const ColorDelta delta = r.Chance(0.7) ? ColorDelta{0x50, 0x50, 0x50} : ColorDelta{0x10, 0x20, 0x08};
    const double similarity = std::vector<double>{1.0, 0.9, 0.8, 0.8}[r.Int(0, 3)];
    std::vector<TemplatePtr> list;
    for (int n = r.Int(1, 3); n > 0; --n) {
      const int w = r.Int(10, 40), h = r.Int(8, 24);
      TemplatePtr t = r.Chance(0.5) ? r.Cut(image, w, h, r.Changes(w, h, similarity), 255)
                                    : r.Cut(other, w, h, 0, 255);
      if (r.Chance(0.3)) t = r.Tinted(*t, delta);
      list.push_back(t);
    }
    const Rect region{r.Int(0, 8), r.Int(0, 8), image.width - 1 - r.Int(0, 8), image.height - 1 - r.Int(0, 8)};
    const int direction = r.Int(0, 3);
    ASSERT_NO_FATAL_FAILURE(CheckAgainstReference(image, region, list, delta, similarity, direction, i, stats));
  }
  EXPECT_GT(stats.found, stats.cases / 5);
  EXPECT_LT(stats.found, stats.cases * 9 / 10);
}

// Flat blocks of 9 to 14 exact colours with colour deltas: palettes of more than seven colours,
// whose sets take both planes, over screens where every position is looked up.
TEST_P(FindPicRandom, ManyFlatColoursWithColourDeltasAgreeWithTheReference) {
  RandomCases r(12);
  Stats stats;
  for (int i = 0; i < 30; ++i) {
    // Flat tiles of the colours in turn, each colour as common as the others, with strokes.
    const int colours = r.Int(9, 14), tile_w = r.Int(5, 16), tile_h = r.Int(5, 16);
    std::vector<std::uint32_t> colour(static_cast<std::size_t>(colours));
    for (auto& c : colour) c = 0xff000000u | r.Color(0);
    Image image(r.Int(70, 110), r.Int(70, 110));
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        image.set(x, y, colour[std::size_t((x / tile_w + 3 * (y / tile_h)) % colours)]);
    for (int strokes = r.Int(0, 60); strokes > 0; --strokes) {
      const int x = r.Int(0, image.width - 4), y = r.Int(0, image.height - 4);
      const std::uint32_t c = colour[std::size_t(r.Int(0, colours - 1))];
      for (int k = 0; k < 4; ++k) image.set(r.Chance(0.5) ? x + k : x, r.Chance(0.5) ? y : y + k, c);
    }
    const ColorDelta delta = r.Chance(0.5) ? ColorDelta{0x50, 0x50, 0x50} : ColorDelta{0x20, 0x08, 0x30};
    const double similarity = std::vector<double>{1.0, 0.9, 0.8}[r.Int(0, 2)];
    std::vector<TemplatePtr> list;
    for (int n = r.Int(1, 3); n > 0; --n) {
      const int w = r.Int(8, 24), h = r.Int(8, 24);
      list.push_back(r.Cut(image, w, h, r.Changes(w, h, similarity), 255));
    }
    const Rect region = r.Around(image);
    ASSERT_NO_FATAL_FAILURE(CheckAgainstReference(image, region, list, delta, similarity, r.Int(0, 3), i, stats));
  }
  EXPECT_GT(stats.found, stats.cases / 5);
  EXPECT_LT(stats.found, stats.cases * 9 / 10);
}

// Exact colours and templates big enough for the one-pass search: planted copies with up to k
// (and sometimes k + 1) changed pixels, other copies elsewhere, in every direction.
TEST_P(FindPicRandom, ExactColourListsAgreeWithTheReference) {
  RandomCases r(3);
  Stats stats;
  int in_pass = 0, templates = 0;
  for (int i = 0; i < 400; ++i) {
    const int palette = r.Chance(0.5) ? 0 : r.Int(3, 8);
    const Image image = r.Chance(0.5) ? r.Blocks(r.Int(20, 90), r.Int(20, 70), palette)
                                      : r.Picture(r.Int(20, 90), r.Int(20, 70), palette);
    const double similarity = std::vector<double>{1.0, 0.95, 0.9, 0.9, 0.8, 0.7}[r.Int(0, 5)];
    std::vector<TemplatePtr> list;
    for (int n = r.Int(1, 6); n > 0; --n) {
      if (r.Chance(0.1)) {
        list.push_back(nullptr);
        continue;
      }
      const int w = r.Int(4, std::min(image.width, 24)), h = r.Int(3, std::min(image.height, 24));
      const int k = std::max(0, MismatchBudget(w * h, similarity));
      list.push_back(r.Cut(image, w, h, r.Chance(0.7) ? r.Int(0, k) : k + 1, 255));
    }
    const auto plan = detail::BuildExactListPlan(list, similarity);
    for (std::size_t t = 0; t < list.size(); ++t) {
      templates += list[t] != nullptr;
      in_pass += plan->in_pass[t];
    }
    Rect region{r.Int(-3, 10), r.Int(-3, 10), image.width - r.Int(-3, 10), image.height - r.Int(-3, 10)};
    const int direction = r.Int(0, 3);
    ASSERT_NO_FATAL_FAILURE(CheckAgainstReference(image, region, list, {}, similarity, direction, i, stats));
  }
  EXPECT_GT(stats.found, stats.cases / 4);
  EXPECT_LT(stats.found, stats.cases * 9 / 10);
  EXPECT_GT(in_pass, templates / 2);  // the one-pass search is what is being checked here
}

// Exact colours over a large screen of text in two colours: the windows of the templates are
// met everywhere, so templates leave the one-pass search (from a sample of the rows, or while it
// runs) and are scanned directly; copies planted anywhere are still found first.
TEST_P(FindPicRandom, ExactListsOverLargeTextScreensAgreeWithTheReference) {
  RandomCases r(9);
  Stats stats;
  // Few cases: the plain reference over a quarter of a million positions is slow in the
  // sanitizers' builds.
  for (int i = 0; i < 3; ++i) {
    const std::uint32_t panel = r.Color(0), ink = r.Color(0);
    const Image image = r.Text(r.Int(520, 600), r.Int(510, 540), panel, ink);
    const Image other = r.Text(120, 120, panel, ink);
    const double similarity = std::vector<double>{0.95, 0.9, 0.8}[r.Int(0, 2)];
    std::vector<TemplatePtr> list;
    for (int n = r.Int(2, 3); n > 0; --n) {
      const int w = r.Int(10, 24), h = r.Int(8, 16);
      const int k = std::max(0, MismatchBudget(w * h, similarity));
      list.push_back(r.Chance(0.3) ? r.Cut(image, w, h, r.Int(0, k), 255) : r.Cut(other, w, h, 0, 255));
    }
    const int direction = r.Int(0, 3);
    const Rect whole{0, 0, image.width - 1, image.height - 1};
    ASSERT_NO_FATAL_FAILURE(CheckAgainstReference(image, whole, list, {}, similarity, direction, i, stats));
  }
  EXPECT_GT(stats.found, 0);
  EXPECT_LT(stats.found, stats.cases);
}

}  // namespace
}  // namespace orvo::vision
