// The text search against a plain reference written from its definition, on random cases, with
// each instruction set the engine has code for.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "each_simd_level.h"
#include "vision/find_pic.h"
#include "vision/find_str.h"

namespace orvo::vision {
namespace {

// Straight from the definition: per word of the list in order, per pattern, the first position
// in reading order where at most the budget of pixels differ; the earliest of the word's patterns.
Match ReferenceFindStr(const Image& image, const Rect& region,
                       const std::vector<std::string>& words,
                       const std::vector<std::vector<Glyph>>& glyphs_of_word,
                       const std::vector<ColorRange>& colours, double similarity) {
  const Rect area{std::max(region.x1, 0), std::max(region.y1, 0),
                  std::min(region.x2, image.width - 1), std::min(region.y2, image.height - 1)};
  if (area.empty() || colours.empty()) return {};
  std::vector<char> ink(std::size_t(area.width()) * area.height());
  for (int y = 0; y < area.height(); ++y)
    for (int x = 0; x < area.width(); ++x) {
      const std::uint32_t p = image.at(area.x1 + x, area.y1 + y);
      ink[std::size_t(y) * area.width() + x] = std::any_of(
          colours.begin(), colours.end(), [&](const ColorRange& c) { return c.contains(p); });
    }
  for (std::size_t index = 0; index < words.size(); ++index) {
    Match best;
    for (const Glyph& g : glyphs_of_word[index]) {
      const int budget = MismatchBudget(g.width * g.height, similarity);
      if (budget < 0) continue;
      for (int y = 0; y + g.height <= area.height() && !(best.found() && y > best.y); ++y)
        for (int x = 0; x + g.width <= area.width(); ++x) {
          if (best.found() && y == best.y && x >= best.x) break;
          int differing = 0;
          for (int gy = 0; gy < g.height && differing <= budget; ++gy)
            for (int gx = 0; gx < g.width; ++gx)
              differing += bool(ink[std::size_t(y + gy) * area.width() + x + gx]) != g.at(gx, gy);
          if (differing <= budget) {
            best = Match{int(index), x, y};
            y = area.height();  // the first of this pattern
            break;
          }
        }
    }
    if (best.found()) return Match{best.index, best.x + area.x1, best.y + area.y1};
  }
  return {};
}

class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  ColorRange Range() {
    ColorRange c;
    c.color = std::uint32_t(rng_()) & 0xffffff;
    // Near 0 and 255 too, where the range is cut off.
    if (Chance(0.2)) c.color |= 0xf0f0f0;
    if (Chance(0.2)) c.color &= 0x0f0f0f;
    if (Chance(0.1)) c.color = 0;  // black, as the vector code reads past a row's end
    const int wide = Chance(0.3) ? 0 : Int(0, 0x40);
    c.delta = {std::uint8_t(Int(0, wide)), std::uint8_t(Int(0, wide)), std::uint8_t(Int(0, wide))};
    return c;
  }
  // A colour of the range: anywhere in it, or on one of its edges.
  std::uint32_t Inside(const ColorRange& c) {
    std::uint32_t out = std::uint32_t(Int(0, 255)) << 24;
    const int delta[3] = {c.delta.b, c.delta.g, c.delta.r};
    for (int i = 0; i < 3; ++i) {
      const int v = int(c.color >> (8 * i) & 255);
      const int lo = std::max(0, v - delta[i]), hi = std::min(255, v + delta[i]);
      const int pick = Chance(0.3) ? (Chance(0.5) ? lo : hi) : Int(lo, hi);
      out |= std::uint32_t(pick) << (8 * i);
    }
    return out;
  }
  // A colour just beside the range in one channel (when the range leaves room there).
  std::uint32_t Beside(const ColorRange& c) {
    std::uint32_t out = Inside(c);
    const int i = Int(0, 2);
    const int delta[3] = {c.delta.b, c.delta.g, c.delta.r};
    const int v = int(c.color >> (8 * i) & 255);
    const int outside = Chance(0.5) ? v - delta[i] - 1 : v + delta[i] + 1;
    if (outside < 0 || outside > 255) return out;
    return (out & ~(0xffu << (8 * i))) | std::uint32_t(outside) << (8 * i);
  }
  Glyph RandomGlyph(int max_width, int max_height) {
    Glyph g;
    g.width = Int(1, max_width);
    g.height = Int(1, max_height);
    const int density = Int(1, 9);
    for (int i = 0; i < g.width * g.height; ++i) g.ink.push_back(Int(0, 9) < density);
    return g;
  }

 private:
  std::mt19937 rng_;
};

struct Stats {
  int cases = 0, found = 0;
};

struct Sizes {
  int min_width, max_width, min_height, max_height;
  int max_glyph_width, max_glyph_height;
};

void RunCases(unsigned seed, int rounds, const Sizes& sizes, Stats& stats) {
  Generator gen(seed);
  for (int round = 0; round < rounds; ++round) {
    // Colour ranges: mostly one or a few, sometimes more than the vector code compares one by
    // one, or more than one table holds.
    std::vector<ColorRange> colours;
    const int kind = gen.Int(0, 9);
    const int count = kind < 5   ? 1
                      : kind < 8 ? gen.Int(2, 5)
                      : kind < 9 ? gen.Int(15, 20)
                                 : gen.Int(60, 70);
    for (int i = 0; i < count; ++i) colours.push_back(gen.Range());
    const auto ink_colour = [&] { return gen.Inside(colours[std::size_t(gen.Int(0, count - 1))]); };
    const auto background = [&] {
      return gen.Chance(0.3)
                 ? gen.Beside(colours[std::size_t(gen.Int(0, count - 1))])
                 : (std::uint32_t(gen.Int(0, 255)) << 24 | (std::uint32_t(gen.Int(0, 0xffffff))));
    };

    // Words: two or three, each with one to three patterns; the list asks for some of them,
    // with a word missing from the dictionary and an empty one.
    const int word_count = gen.Int(1, 3);
    std::vector<std::vector<Glyph>> glyphs(static_cast<std::size_t>(word_count));
    Dictionary dictionary;
    const int glyph_height = gen.Int(1, sizes.max_glyph_height);
    for (int i = 0; i < word_count; ++i)
      for (int n = gen.Int(1, 3); n > 0; --n) {
        Glyph g = gen.RandomGlyph(sizes.max_glyph_width, glyph_height);
        dictionary.Add("w" + std::to_string(i), g);
        glyphs[std::size_t(i)].push_back(std::move(g));
      }
    std::vector<std::string> list;
    std::vector<std::vector<Glyph>> list_glyphs;
    std::string words;
    for (int n = gen.Int(1, 4); n > 0; --n) {
      const int pick = gen.Int(-2, word_count - 1);
      const std::string word = pick == -2 ? "" : pick == -1 ? "none" : "w" + std::to_string(pick);
      list.push_back(word);
      list_glyphs.push_back(pick >= 0 ? glyphs[std::size_t(pick)] : std::vector<Glyph>{});
      if (list.size() > 1) words += '|';
      words += word;
    }

    Image screen(gen.Int(sizes.min_width, sizes.max_width),
                 gen.Int(sizes.min_height, sizes.max_height));
    const double stray = std::array{0.0, 0.0, 0.05, 0.3, 0.6}[std::size_t(gen.Int(0, 4))];
    for (auto& p : screen.pixels) p = gen.Chance(stray) ? ink_colour() : background();
    const double similarity =
        std::array{1.0, 0.97, 0.95, 0.9, 0.8, 0.6, 0.3}[std::size_t(gen.Int(0, 6))];
    // Copies of patterns, each with a number of pixels flipped about the budget, often exactly
    // the budget: all ink taken away, all ink added, or both.
    for (int copies = gen.Int(0, 4); copies > 0; --copies) {
      const auto& g = glyphs[std::size_t(gen.Int(0, word_count - 1))];
      const Glyph& glyph = g[std::size_t(gen.Int(0, int(g.size()) - 1))];
      if (glyph.width > screen.width || glyph.height > screen.height) continue;
      const int x0 = gen.Int(0, screen.width - glyph.width),
                y0 = gen.Int(0, screen.height - glyph.height);
      const int budget = std::max(0, MismatchBudget(glyph.width * glyph.height, similarity));
      const int flips = std::max(0, budget + gen.Int(-2, 1) * (gen.Chance(0.5) ? 1 : 0));
      const int way = gen.Int(0, 2);  // 0: take ink away, 1: add ink, 2: either
      std::vector<char> flip(std::size_t(glyph.width) * glyph.height, 0);
      for (int tries = 0, done = 0; done < flips && tries < 20 * (flips + 1); ++tries) {
        const std::size_t at = std::size_t(gen.Int(0, glyph.width * glyph.height - 1));
        const bool ink = glyph.ink[at];
        if (flip[at] || (way == 0 && !ink) || (way == 1 && ink)) continue;
        flip[at] = 1;
        ++done;
      }
      for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
          const bool ink = glyph.at(x, y) != bool(flip[std::size_t(y) * glyph.width + x]);
          std::uint32_t p = ink ? ink_colour() : background();
          for (int tries = 0;
               tries < 8 && ink != std::any_of(colours.begin(), colours.end(),
                                               [&](const ColorRange& c) { return c.contains(p); });
               ++tries)
            p = ink ? ink_colour() : background();
          screen.set(x0 + x, y0 + y, p);
        }
    }
    // Regions cut anywhere, over the screen's edges too.
    const Rect region = gen.Chance(0.5)
                            ? Rect{-gen.Int(0, 3), -gen.Int(0, 3), screen.width + gen.Int(-1, 3),
                                   screen.height + gen.Int(-1, 3)}
                            : Rect{gen.Int(-3, screen.width / 2), gen.Int(-3, screen.height / 2),
                                   gen.Int(0, screen.width + 3), gen.Int(0, screen.height + 3)};
    const Match expected = ReferenceFindStr(screen, region, list, list_glyphs, colours, similarity);
    const Match actual = FindStr(screen, region, dictionary, words, colours, similarity);
    ++stats.cases;
    stats.found += expected.found();
    if (actual != expected) {
      std::ostringstream what;
      what << "seed " << seed << " round " << round << ": words \"" << words << "\", " << count
           << " colour ranges, screen " << screen.width << " x " << screen.height << ", region "
           << region.x1 << "," << region.y1 << " - " << region.x2 << "," << region.y2
           << ", similarity " << similarity << ": expected " << expected.index << "|" << expected.x
           << "|" << expected.y << ", got " << actual.index << "|" << actual.x << "|" << actual.y;
      ADD_FAILURE() << what.str();
      return;
    }
  }
}

class FindStrRandom : public testing::EachSimdLevel {};

INSTANTIATE_TEST_SUITE_P(EachInstructionSet, FindStrRandom, testing::kSimdLevels,
                         testing::SimdLevelName);

TEST_P(FindStrRandom, AgreesWithTheReferenceOnSmallScreens) {
  Stats stats;
  RunCases(1, 3000, {1, 40, 1, 21, 12, 20}, stats);
  EXPECT_GT(stats.found, stats.cases / 5);
  EXPECT_LT(stats.found, stats.cases * 4 / 5);
}

// Patterns wider than one piece of 56 columns, several pieces, regions wider than 64 columns.
TEST_P(FindStrRandom, AgreesWithTheReferenceOnWidePatterns) {
  Stats stats;
  RunCases(2, 300, {100, 240, 1, 60, 130, 20}, stats);
  EXPECT_GT(stats.found, stats.cases / 5);
  EXPECT_LT(stats.found, stats.cases * 4 / 5);
}

// Regions wider or taller than the search keeps on the stack.
TEST_P(FindStrRandom, AgreesWithTheReferenceOnLargeScreens) {
  Stats stats;
  RunCases(3, 4, {2049, 2200, 40, 60, 8, 20}, stats);
  RunCases(4, 4, {1, 30, 1025, 1100, 8, 20}, stats);
  EXPECT_EQ(stats.cases, 8);
  EXPECT_GT(stats.found, 0);
}

}  // namespace
}  // namespace orvo::vision
