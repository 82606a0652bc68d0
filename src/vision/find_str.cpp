#include "vision/find_str.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "vision/find_pic.h"
#include "vision/simd_level.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVO_X86 1
#endif

namespace orvo::vision {
namespace {

// Memory of one search: on the stack for the usual regions, from the heap beyond (never kept per
// thread: see ScanList in find_pic_scan.cpp).
template <class T, std::size_t N>
class Scratch {
 public:
  explicit Scratch(std::size_t n) {
    if (n > N) heap_ = std::make_unique_for_overwrite<T[]>(n);
    data_ = n > N ? heap_.get() : local_;
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  T* get() { return data_; }

 private:
  T local_[N];
  std::unique_ptr<T[]> heap_;
  T* data_ = nullptr;
};

// 8 bytes as a little-endian number, from anywhere.
inline std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  }
  return v;
}

// ---- ink ---------------------------------------------------------------------------------------

// A colour range as the lowest and highest value of each byte of a pixel (alpha: any), so that a
// pixel lies in the range when clamping every byte between the two leaves it as it is.
struct Bounds {
  std::uint32_t low = 0, high = 0;
};

Bounds BoundsOf(const ColorRange& c) {
  Bounds b{0, 0xff000000u};
  const int delta[3] = {c.delta.b, c.delta.g, c.delta.r};
  for (int i = 0; i < 3; ++i) {
    const int v = int(c.color >> (8 * i) & 255);
    b.low |= std::uint32_t(std::max(0, v - delta[i])) << (8 * i);
    b.high |= std::uint32_t(std::min(255, v + delta[i])) << (8 * i);
  }
  return b;
}

// Per channel value, which colour ranges hold it (one bit per range): a pixel is ink when some
// range holds all three of its channels. Up to 64 ranges a table.
struct ChannelTables {
  std::uint64_t r[256], g[256], b[256];
  void Fill(std::span<const ColorRange> colours) {
    std::memset(this, 0, sizeof *this);
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const ColorRange& c = colours[i];
      const std::uint64_t bit = std::uint64_t(1) << i;
      const auto mark = [&](std::uint64_t* table, int centre, int delta) {
        for (int v = std::max(0, centre - delta); v <= std::min(255, centre + delta); ++v)
          table[v] |= bit;
      };
      mark(r, int(c.color >> 16 & 255), c.delta.r);
      mark(g, int(c.color >> 8 & 255), c.delta.g);
      mark(b, int(c.color & 255), c.delta.b);
    }
  }
  std::uint64_t Ink(std::uint32_t p) const {
    return r[p >> 16 & 255] & g[p >> 8 & 255] & b[p & 255];
  }
};

// The vector instructions compare a pixel with each range in turn; more ranges than this are
// looked up in tables.
constexpr std::size_t kVectorRanges = 16;

// The region's ink as bits, made a row at a time as the search comes to it: bit i of byte j of a
// row is column 8j + i, and at least 8 zero bytes follow each row's last column, so that 8 bytes
// can be read from the byte of any column. Rows are written a 64-bit word at a time.
struct Ink {
  const Image* image = nullptr;
  Rect area;
  int width = 0, height = 0;
  int words = 0;  // per row: those the columns fill, and one more
  std::uint64_t* bits = nullptr;
  int* row_ink = nullptr;  // ink pixels per row
  int ready = 0;           // rows made so far
  // The colours: bounds for the vector instructions, or tables.
  Bounds bounds[kVectorRanges];
  int ranges = 0;
  std::span<const ChannelTables> tables;

  const std::uint8_t* row(int y) const {
    return reinterpret_cast<const std::uint8_t*>(bits + std::size_t(y) * words);
  }
  std::uint64_t* target(int y) { return bits + std::size_t(y) * words; }
  const std::uint32_t* source(int y) const { return image->row(area.y1 + y) + area.x1; }
};

bool InBounds(std::uint32_t p, const Bounds& b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t v = p >> shift & 255;
    if (v < (b.low >> shift & 255) || v > (b.high >> shift & 255)) return false;
  }
  return true;
}

bool InkByBounds(const Ink& ink, std::uint32_t p) {
  for (int i = 0; i < ink.ranges; ++i)
    if (InBounds(p, ink.bounds[i])) return true;
  return false;
}

// The ink of up to 8 pixels by the tables, as bits.
unsigned InkByTables(const Ink& ink, const std::uint32_t* source, int n) {
  unsigned m = 0;
  for (int j = 0; j < n; ++j) {
    std::uint64_t any = 0;
    for (const ChannelTables& t : ink.tables) any |= t.Ink(source[j]);
    m |= unsigned(any != 0) << j;
  }
  return m;
}

void RowsByTables(Ink& ink, int to) {
  for (int y = ink.ready; y < to; ++y) {
    const std::uint32_t* source = ink.source(y);
    std::uint64_t* target = ink.target(y);
    int count = 0;
    for (int i = 0; i < ink.words; ++i) {
      std::uint64_t word = 0;
      for (int j = 0; j < 8 && 64 * i + 8 * j < ink.width; ++j) {
        const int x = 64 * i + 8 * j;
        word |= std::uint64_t(InkByTables(ink, source + x, std::min(8, ink.width - x))) << (8 * j);
      }
      target[i] = word;
      count += std::popcount(word);
    }
    ink.row_ink[y] = count;
  }
}

#if ORVO_X86
// Per 32-bit lane: all ones where the pixel lies in some range.
template <bool kOne>
[[gnu::target("sse2"), gnu::always_inline]] inline __m128i Ink4(const std::uint32_t* p,
                                                                const __m128i* low,
                                                                const __m128i* high, int ranges) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i m = _mm_cmpeq_epi32(_mm_min_epu8(_mm_max_epu8(v, low[0]), high[0]), v);
  if (!kOne)
    for (int i = 1; i < ranges; ++i)
      m = _mm_or_si128(m, _mm_cmpeq_epi32(_mm_min_epu8(_mm_max_epu8(v, low[i]), high[i]), v));
  return m;
}

template <bool kOne>
[[gnu::target("sse2"), gnu::always_inline]] inline unsigned Ink16(const std::uint32_t* p,
                                                                  const __m128i* low,
                                                                  const __m128i* high, int ranges) {
  const __m128i a =
      _mm_packs_epi32(Ink4<kOne>(p, low, high, ranges), Ink4<kOne>(p + 4, low, high, ranges));
  const __m128i b =
      _mm_packs_epi32(Ink4<kOne>(p + 8, low, high, ranges), Ink4<kOne>(p + 12, low, high, ranges));
  return unsigned(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
}

template <bool kOne>
[[gnu::target("sse2")]] void RowsSse2(Ink& ink, int to) {
  __m128i low[kVectorRanges], high[kVectorRanges];
  for (int i = 0; i < ink.ranges; ++i) {
    low[i] = _mm_set1_epi32(int(ink.bounds[i].low));
    high[i] = _mm_set1_epi32(int(ink.bounds[i].high));
  }
  const int full = ink.width / 4;  // groups of 4 columns
  for (int y = ink.ready; y < to; ++y) {
    const std::uint32_t* source = ink.source(y);
    std::uint64_t* target = ink.target(y);
    int count = 0, g = 0, i = 0;
    for (; g + 16 <= full; g += 16, ++i) {
      const std::uint32_t* p = source + 4 * g;
      const std::uint64_t word = Ink16<kOne>(p, low, high, ink.ranges) |
                                 std::uint64_t(Ink16<kOne>(p + 16, low, high, ink.ranges)) << 16 |
                                 std::uint64_t(Ink16<kOne>(p + 32, low, high, ink.ranges)) << 32 |
                                 std::uint64_t(Ink16<kOne>(p + 48, low, high, ink.ranges)) << 48;
      target[i] = word;
      count += std::popcount(word);
    }
    // The row's last columns, fewer than 64.
    std::uint64_t word = 0;
    int shift = 0;
    for (; g < full; ++g, shift += 4)
      word |= std::uint64_t(_mm_movemask_ps(
                  _mm_castsi128_ps(Ink4<kOne>(source + 4 * g, low, high, ink.ranges))))
              << shift;
    for (int x = 4 * full; x < ink.width; ++x, ++shift)
      word |= std::uint64_t(InkByBounds(ink, source[x])) << shift;
    target[i++] = word;
    count += std::popcount(word);
    for (; i < ink.words; ++i) target[i] = 0;
    ink.row_ink[y] = count;
  }
}

template <bool kOne>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Ink8(__m256i v, const __m256i* low,
                                                                const __m256i* high, int ranges) {
  __m256i m = _mm256_cmpeq_epi32(_mm256_min_epu8(_mm256_max_epu8(v, low[0]), high[0]), v);
  if (!kOne)
    for (int i = 1; i < ranges; ++i)
      m = _mm256_or_si256(
          m, _mm256_cmpeq_epi32(_mm256_min_epu8(_mm256_max_epu8(v, low[i]), high[i]), v));
  return m;
}

// The ink of 32 pixels as bits: the lanes packed to bytes (which mixes the halves of the
// registers, put back in order by one permutation).
template <bool kOne>
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint32_t Ink32(const __m256i* v,
                                                                       const __m256i* low,
                                                                       const __m256i* high,
                                                                       int ranges) {
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  if (kOne) {
    // With one range, per byte how far the value lies beyond the range (wrapping below it):
    // zero for all four bytes exactly when the pixel is ink. Packing with saturation keeps a
    // lane zero or not, so one comparison serves 32 pixels.
    const __m256i span = _mm256_sub_epi8(high[0], low[0]);
    const __m256i low0 = low[0];
    const __m256i off0 = _mm256_subs_epu8(_mm256_sub_epi8(v[0], low0), span);
    const __m256i off1 = _mm256_subs_epu8(_mm256_sub_epi8(v[1], low0), span);
    const __m256i off2 = _mm256_subs_epu8(_mm256_sub_epi8(v[2], low0), span);
    const __m256i off3 = _mm256_subs_epu8(_mm256_sub_epi8(v[3], low0), span);
    const __m256i packed =
        _mm256_packs_epi16(_mm256_packs_epi32(off0, off1), _mm256_packs_epi32(off2, off3));
    const __m256i ink = _mm256_cmpeq_epi8(packed, _mm256_setzero_si256());
    return std::uint32_t(_mm256_movemask_epi8(_mm256_permutevar8x32_epi32(ink, order)));
  }
  const __m256i a =
      _mm256_packs_epi32(Ink8<kOne>(v[0], low, high, ranges), Ink8<kOne>(v[1], low, high, ranges));
  const __m256i b =
      _mm256_packs_epi32(Ink8<kOne>(v[2], low, high, ranges), Ink8<kOne>(v[3], low, high, ranges));
  return std::uint32_t(
      _mm256_movemask_epi8(_mm256_permutevar8x32_epi32(_mm256_packs_epi16(a, b), order)));
}

template <bool kOne>
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint32_t Ink32(const std::uint32_t* p,
                                                                       const __m256i* low,
                                                                       const __m256i* high,
                                                                       int ranges) {
  const __m256i v[4] = {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 8)),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 16)),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 24))};
  return Ink32<kOne>(v, low, high, ranges);
}

template <bool kOne>
[[gnu::target("avx2")]] void RowsAvx2(Ink& ink, int to) {
  __m256i low[kVectorRanges], high[kVectorRanges];
  for (int i = 0; i < ink.ranges; ++i) {
    low[i] = _mm256_set1_epi32(int(ink.bounds[i].low));
    high[i] = _mm256_set1_epi32(int(ink.bounds[i].high));
  }
  const int blocks = ink.width / 32, rest = ink.width % 32;  // blocks of 32 columns
  // The row's last columns, read without touching the pixels after them.
  __m256i tail[4];
  for (int j = 0; j < 4; ++j)
    tail[j] = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest - 8 * j),
                                 _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  for (int y = ink.ready; y < to; ++y) {
    const std::uint32_t* source = ink.source(y);
    std::uint64_t* target = ink.target(y);
    int count = 0, b = 0, i = 0;
    for (; b + 2 <= blocks; b += 2, ++i) {
      const std::uint32_t* p = source + 32 * b;
      const std::uint64_t word = Ink32<kOne>(p, low, high, ink.ranges) |
                                 std::uint64_t(Ink32<kOne>(p + 32, low, high, ink.ranges)) << 32;
      target[i] = word;
      count += std::popcount(word);
    }
    // Fewer than 64 columns left.
    std::uint64_t word = 0;
    if (b < blocks) word = Ink32<kOne>(source + 32 * b++, low, high, ink.ranges);
    if (rest) {
      const int* p = reinterpret_cast<const int*>(source + 32 * b);
      const __m256i v[4] = {
          _mm256_maskload_epi32(p, tail[0]), _mm256_maskload_epi32(p + 8, tail[1]),
          _mm256_maskload_epi32(p + 16, tail[2]), _mm256_maskload_epi32(p + 24, tail[3])};
      word |= std::uint64_t(Ink32<kOne>(v, low, high, ink.ranges) & ((1u << rest) - 1))
              << (b % 2 * 32);
    }
    target[i++] = word;
    count += std::popcount(word);
    if (i < ink.words) target[i] = 0;  // the one word left (see Ink)
    ink.row_ink[y] = count;
  }
}
#endif

// Makes the rows of ink before `rows`.
template <SimdLevel L>
[[gnu::always_inline]] inline void MakeRows(Ink& ink, int rows) {
  if (rows <= ink.ready) return;
  // A few rows at a time: each call costs the set-up of the colours.
  rows = std::min(ink.height, std::max(rows, ink.ready + 4));
  if (L == SimdLevel::kPortable || ink.tables.size()) {
    RowsByTables(ink, rows);
  } else {
#if ORVO_X86
    if constexpr (L == SimdLevel::kAvx2) {
      if (ink.ranges == 1)
        RowsAvx2<true>(ink, rows);
      else
        RowsAvx2<false>(ink, rows);
    } else {
      if (ink.ranges == 1)
        RowsSse2<true>(ink, rows);
      else
        RowsSse2<false>(ink, rows);
    }
#endif
  }
  ink.ready = rows;
}

// ---- positions ---------------------------------------------------------------------------------

// How many ink pixels each column holds over a band of rows, kept from one band to the next.
struct ColumnSums {
  int* sums = nullptr;  // per column of the region
  int first = -1;       // the band's first row (-1: none yet)
  int height = 0;       // and its height
};

[[gnu::always_inline]] inline void AddRow(const Ink& ink, int y, int delta, int* sums) {
  const std::uint64_t* row = ink.bits + std::size_t(y) * ink.words;
  for (int i = 0; i < ink.words; ++i)
    for (std::uint64_t m = row[i]; m; m &= m - 1) sums[64 * i + std::countr_zero(m)] += delta;
}

[[gnu::always_inline]] inline void SumBand(const Ink& ink, int y, int h, ColumnSums& c) {
  if (c.first >= 0 && c.height == h && c.first <= y && y - c.first < h) {
    for (; c.first < y; ++c.first) {
      AddRow(ink, c.first, -1, c.sums);
      AddRow(ink, c.first + h, 1, c.sums);
    }
    return;
  }
  std::fill(c.sums, c.sums + ink.width, 0);
  for (int r = 0; r < h; ++r) AddRow(ink, y + r, 1, c.sums);
  c.first = y;
  c.height = h;
}

// How many pixels differ between the pattern and the ink at (x, y), counted row by row until the
// count passes `budget`.
[[gnu::always_inline]] inline int Differing(const Ink& ink, const PackedPattern& p, int x, int y,
                                            int budget) {
  constexpr std::uint64_t kFull = (std::uint64_t(1) << PackedPattern::kPiece) - 1;
  const std::uint64_t* own = p.bits.data();
  int differing = 0;
  for (int r = 0; r < p.height; ++r) {
    const std::uint8_t* row = ink.row(y + r);
    int column = x;
    for (int i = 0; i + 1 < p.pieces; ++i, column += PackedPattern::kPiece, ++own)
      differing += std::popcount(((Load64(row + (column >> 3)) >> (column & 7)) ^ *own) & kFull);
    differing +=
        std::popcount(((Load64(row + (column >> 3)) >> (column & 7)) ^ *own++) & p.last_mask);
    if (differing > budget) break;
  }
  return differing;
}

struct Position {
  int x = -1, y = -1;
  bool found() const { return x >= 0; }
};

// The first position in reading order before `stop` where the pattern differs in at most
// `budget` pixels. Each pixel of ink too many or too few in a window differs, so
//  - a band of rows that holds fewer than the pattern's ink less the budget holds no match;
//  - nor does one whose rows lack, added up, more ink than the budget (a row of the band cannot
//    hold more of the pattern's ink than it holds in all);
//  - within a band, a window whose ink (slid along from column sums) is further than the budget
//    from the pattern's is no match.
// The windows left are compared 56 pixels at a time with XOR and a population count, row by
// row, stopping past the budget.
template <SimdLevel L>
[[gnu::always_inline]] inline Position FirstPosition(Ink& ink, ColumnSums& columns,
                                                     const PackedPattern& p, int budget,
                                                     Position stop) {
  const int w = p.width, h = p.height;
  const int last_x = ink.width - w, last_y = std::min(ink.height - h, stop.y);
  const int fewest = p.ink - budget;
  int band_ink = 0;
  for (int y = 0; y <= last_y; ++y) {
    MakeRows<L>(ink, y + h);
    if (y == 0) {
      for (int r = 0; r < h; ++r) band_ink += ink.row_ink[r];
    } else {
      band_ink += ink.row_ink[y + h - 1] - ink.row_ink[y - 1];
    }
    if (band_ink < fewest) continue;
    int lacking = 0;
    for (int r = 0; r < h; ++r)
      lacking += std::max(0, p.row_ink[std::size_t(r)] - ink.row_ink[y + r]);
    if (lacking > budget) continue;
    SumBand(ink, y, h, columns);
    const int* sums = columns.sums;
    const int end_x = y == stop.y ? std::min(last_x, stop.x - 1) : last_x;
    int window = 0;
    for (int c = 0; c < w; ++c) window += sums[c];
    for (int x = 0; x <= end_x; ++x) {
      if (unsigned(window - fewest) <= unsigned(2 * budget) &&
          Differing(ink, p, x, y, budget) <= budget)
        return {x, y};
      if (x < last_x) window += sums[x + w] - sums[x];
    }
  }
  return {};
}

template <SimdLevel L>
[[gnu::always_inline]] inline Match Search(const Image& image, const Rect& area,
                                           const Dictionary& dictionary, std::string_view words,
                                           std::span<const ColorRange> colours, double similarity) {
  Ink ink;
  ink.image = &image;
  ink.area = area;
  ink.width = area.width();
  ink.height = area.height();
  ink.words = (ink.width + 63) / 64 + 1;
  Scratch<std::uint64_t, 1536> bits(std::size_t(ink.words) * ink.height);
  Scratch<int, 1024> row_ink(std::size_t(ink.height));
  Scratch<int, 2048> sums(std::size_t(ink.width));
  ink.bits = bits.get();
  ink.row_ink = row_ink.get();
  std::vector<ChannelTables> tables;
  if (L == SimdLevel::kPortable || colours.size() > kVectorRanges) {
    tables.resize((colours.size() + 63) / 64);
    for (std::size_t i = 0; i < tables.size(); ++i)
      tables[i].Fill(colours.subspan(64 * i, std::min<std::size_t>(64, colours.size() - 64 * i)));
    ink.tables = tables;
  } else {
    for (const ColorRange& c : colours) ink.bounds[ink.ranges++] = BoundsOf(c);
  }
  ColumnSums columns;
  columns.sums = sums.get();

  int index = 0;
  for (std::size_t start = 0; start < words.size(); ++index) {
    const std::size_t bar = std::min(words.find('|', start), words.size());
    const std::string_view word = words.substr(start, bar - start);
    start = bar + 1;
    if (word.empty()) continue;
    Position best{-1,
                  ink.height};  // stops the search of a word's later patterns at the best so far
    for (const PackedPattern& p : dictionary.Packed(word)) {
      if (p.width > ink.width || p.height > ink.height) continue;
      const int budget = MismatchBudget(p.width * p.height, similarity);
      if (budget < 0) continue;
      columns.first = -1;
      const Position found = FirstPosition<L>(ink, columns, p, budget, best);
      if (found.found()) best = found;
    }
    if (best.found()) return Match{index, best.x + area.x1, best.y + area.y1};
  }
  return {};
}

using SearchFunction = Match (*)(const Image&, const Rect&, const Dictionary&, std::string_view,
                                 std::span<const ColorRange>, double);

Match SearchPortable(const Image& image, const Rect& area, const Dictionary& dictionary,
                     std::string_view words, std::span<const ColorRange> colours,
                     double similarity) {
  return Search<SimdLevel::kPortable>(image, area, dictionary, words, colours, similarity);
}

#if ORVO_X86
[[gnu::target("sse2")]] Match SearchSse2(const Image& image, const Rect& area,
                                         const Dictionary& dictionary, std::string_view words,
                                         std::span<const ColorRange> colours, double similarity) {
  return Search<SimdLevel::kSse2>(image, area, dictionary, words, colours, similarity);
}

[[gnu::target("avx2")]] Match SearchAvx2(const Image& image, const Rect& area,
                                         const Dictionary& dictionary, std::string_view words,
                                         std::span<const ColorRange> colours, double similarity) {
  return Search<SimdLevel::kAvx2>(image, area, dictionary, words, colours, similarity);
}
#endif

}  // namespace

Match FindStr(const Image& image, const Rect& region, const Dictionary& dictionary,
              std::string_view words, std::span<const ColorRange> colours, double similarity) {
  const Rect area{std::max(region.x1, 0), std::max(region.y1, 0),
                  std::min(region.x2, image.width - 1), std::min(region.y2, image.height - 1)};
  if (area.empty() || colours.empty()) return {};
  SearchFunction search = SearchPortable;
#if ORVO_X86
  switch (CurrentSimdLevel()) {
    case SimdLevel::kAvx2:
      search = SearchAvx2;
      break;
    case SimdLevel::kSse2:
      search = SearchSse2;
      break;
    default:
      break;
  }
#endif
  return search(image, area, dictionary, words, colours, similarity);
}

}  // namespace orvo::vision
