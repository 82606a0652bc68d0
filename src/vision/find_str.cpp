#include "vision/find_str.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "text/text.h"
#include "vision/find_pic.h"

namespace orvo::vision {
namespace {

// Ink and background as bits, 64 columns to a word, each row followed by one zero word so that
// 64 bits can be taken from any column of it.
struct InkBits {
  int width = 0, height = 0;
  int words = 0;  // per row, the zero word included
  std::vector<std::uint64_t> bits;

  const std::uint64_t* row(int y) const { return bits.data() + std::size_t(y) * words; }
  // The 64 bits from column x on (bit 0 = column x).
  static std::uint64_t Take(const std::uint64_t* row, int x) {
    const int word = x >> 6, shift = x & 63;
    const std::uint64_t low = row[word] >> shift;
    return shift == 0 ? low : low | row[word + 1] << (64 - shift);
  }
};

// Per channel value, which colour ranges hold it (one bit per range): a pixel is ink when some
// range holds all three of its channels. Up to 64 ranges; more are looked at in groups of 64.
struct ChannelTables {
  std::uint64_t r[256] = {}, g[256] = {}, b[256] = {};
  explicit ChannelTables(std::span<const ColorRange> colours) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const ColorRange& c = colours[i];
      const std::uint64_t bit = std::uint64_t(1) << i;
      const auto mark = [&](std::uint64_t* table, int centre, int delta) {
        for (int v = std::max(0, centre - delta); v <= std::min(255, centre + delta); ++v) table[v] |= bit;
      };
      mark(r, int(c.color >> 16 & 255), c.delta.r);
      mark(g, int(c.color >> 8 & 255), c.delta.g);
      mark(b, int(c.color & 255), c.delta.b);
    }
  }
  bool Ink(std::uint32_t p) const { return (r[p >> 16 & 255] & g[p >> 8 & 255] & b[p & 255]) != 0; }
};

InkBits InkOf(const Image& image, const Rect& area, std::span<const ColorRange> colours) {
  InkBits ink;
  ink.width = area.width();
  ink.height = area.height();
  ink.words = (ink.width + 63) / 64 + 1;
  ink.bits.assign(std::size_t(ink.words) * ink.height, 0);
  for (std::size_t first = 0; first < colours.size(); first += 64) {
    const ChannelTables tables(colours.subspan(first, std::min<std::size_t>(64, colours.size() - first)));
    for (int y = 0; y < ink.height; ++y) {
      const std::uint32_t* source = image.row(area.y1 + y) + area.x1;
      std::uint64_t* target = ink.bits.data() + std::size_t(y) * ink.words;
      for (int x = 0; x < ink.width; ++x)
        target[x >> 6] |= std::uint64_t(tables.Ink(source[x])) << (x & 63);
    }
  }
  return ink;
}

// A dictionary pattern as rows of bits (every pixel counts, ink and background alike).
struct PatternBits {
  int width = 0, height = 0;
  int words = 0;  // per row
  std::vector<std::uint64_t> bits;
  std::uint64_t last_mask = ~std::uint64_t(0);  // the columns of a row's last word
};

PatternBits PatternOf(const Template& pattern) {
  PatternBits p;
  p.width = pattern.width();
  p.height = pattern.height();
  p.words = (p.width + 63) / 64;
  p.bits.assign(std::size_t(p.words) * p.height, 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (Rgb(pattern.image().at(x, y)) != 0)
        p.bits[std::size_t(y) * p.words + std::size_t(x >> 6)] |= std::uint64_t(1) << (x & 63);
  if (p.width % 64 != 0) p.last_mask = (std::uint64_t(1) << (p.width % 64)) - 1;
  return p;
}

// How many ink pixels every rectangle of the region holds, from sums of the rectangles that
// start at its top-left corner.
class InkCounts {
 public:
  explicit InkCounts(const InkBits& ink) : stride_(ink.width + 1), sums_(std::size_t(stride_) * (ink.height + 1), 0) {
    for (int y = 0; y < ink.height; ++y) {
      const std::uint64_t* row = ink.row(y);
      int in_row = 0;
      for (int x = 0; x < ink.width; ++x) {
        in_row += int(row[x >> 6] >> (x & 63) & 1);
        sums_[std::size_t(y + 1) * stride_ + x + 1] = sums_[std::size_t(y) * stride_ + x + 1] + in_row;
      }
    }
  }
  int Count(int x, int y, int w, int h) const {
    const auto at = [&](int cx, int cy) { return sums_[std::size_t(cy) * stride_ + cx]; };
    return at(x + w, y + h) - at(x, y + h) - at(x + w, y) + at(x, y);
  }

 private:
  int stride_;
  std::vector<int> sums_;
};

// The first position in reading order where the pattern differs in at most `budget` pixels.
// A position whose ink count is further than the budget from the pattern's cannot match (each
// pixel of ink too many or too few differs), which rules out most positions at once; the rest
// are compared with one XOR and one population count per 64 pixels of a row, stopping at the
// row that passes the budget.
std::optional<Match> FirstPosition(const InkBits& ink, const InkCounts& counts, const PatternBits& p,
                                   int budget) {
  int pattern_ink = 0;
  for (std::uint64_t word : p.bits) pattern_ink += std::popcount(word);
  const int last_y = ink.height - p.height, last_x = ink.width - p.width;
  for (int y = 0; y <= last_y; ++y) {
    for (int x = 0; x <= last_x; ++x) {
      const int surplus = counts.Count(x, y, p.width, p.height) - pattern_ink;
      if (surplus > budget || surplus < -budget) continue;
      int differing = 0;
      for (int r = 0; r < p.height && differing <= budget; ++r) {
        const std::uint64_t* screen = ink.row(y + r);
        const std::uint64_t* own = p.bits.data() + std::size_t(r) * p.words;
        for (int w = 0; w < p.words; ++w) {
          const std::uint64_t mask = w + 1 == p.words ? p.last_mask : ~std::uint64_t(0);
          differing += std::popcount((InkBits::Take(screen, x + 64 * w) ^ own[w]) & mask);
        }
      }
      if (differing <= budget) return Match{0, x, y};
    }
  }
  return std::nullopt;
}

bool ReadsEarlier(const Match& a, const Match& b) {
  return a.y < b.y || (a.y == b.y && a.x < b.x);
}

}  // namespace

Match FindStr(const Image& image, const Rect& region, const Dictionary& dictionary,
              std::string_view words, std::span<const ColorRange> colours, double similarity) {
  const Rect area{std::max(region.x1, 0), std::max(region.y1, 0),
                  std::min(region.x2, image.width - 1), std::min(region.y2, image.height - 1)};
  if (area.empty() || colours.empty()) return {};
  const InkBits ink = InkOf(image, area, colours);
  const InkCounts counts(ink);
  const std::vector<std::string> list = text::Split(words, "|");
  for (std::size_t index = 0; index < list.size(); ++index) {
    Match best;
    for (const TemplatePtr& pattern : dictionary.Find(list[index])) {
      if (pattern->width() > ink.width || pattern->height() > ink.height) continue;
      const int budget = MismatchBudget(pattern->counted(), similarity);
      if (budget < 0) continue;
      const std::optional<Match> m = FirstPosition(ink, counts, PatternOf(*pattern), budget);
      if (m && (!best.found() || ReadsEarlier(*m, best))) best = *m;
    }
    if (best.found()) return Match{int(index), best.x + area.x1, best.y + area.y1};
  }
  return {};
}

}  // namespace orvo::vision
