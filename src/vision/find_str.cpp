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
// can be read from the byte of any column.
struct Ink {
  const Image* image = nullptr;
  Rect area;
  int width = 0, height = 0;
  int stride = 0;  // bytes per row, a multiple of 8
  std::uint8_t* bits = nullptr;
  int* row_ink = nullptr;  // ink pixels per row
  int ready = 0;           // rows made so far
  // The colours: bounds for the vector instructions, or tables.
  Bounds bounds[kVectorRanges];
  int ranges = 0;
  std::span<const ChannelTables> tables;

  const std::uint8_t* row(int y) const { return bits + std::size_t(y) * stride; }
  const std::uint32_t* source(int y) const { return image->row(area.y1 + y) + area.x1; }
  // Clears what follows the row's last full byte of columns and counts the row's ink.
  [[gnu::always_inline]] void Finish(int y, int made_bytes) {
    std::uint8_t* target = bits + std::size_t(y) * stride;
    std::memset(target + made_bytes, 0, std::size_t(stride - made_bytes));
    int count = 0;
    for (int i = 0; i < stride; i += 8) count += std::popcount(Load64(target + i));
    row_ink[y] = count;
  }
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

void RowsByTables(Ink& ink, int to) {
  for (int y = ink.ready; y < to; ++y) {
    const std::uint32_t* source = ink.source(y);
    std::uint8_t* target = ink.bits + std::size_t(y) * ink.stride;
    const int bytes = (ink.width + 7) / 8;
    for (int i = 0; i < bytes; ++i) {
      const int n = std::min(8, ink.width - 8 * i);
      unsigned m = 0;
      for (int j = 0; j < n; ++j) {
        std::uint64_t any = 0;
        for (const ChannelTables& t : ink.tables) any |= t.Ink(source[8 * i + j]);
        m |= unsigned(any != 0) << j;
      }
      target[i] = std::uint8_t(m);
    }
    ink.Finish(y, bytes);
  }
}

#if ORVO_X86
template <bool kOne>
[[gnu::target("sse2"), gnu::always_inline]] inline unsigned Ink4(__m128i v, const __m128i* low,
                                                                 const __m128i* high, int ranges) {
  __m128i m = _mm_cmpeq_epi32(_mm_min_epu8(_mm_max_epu8(v, low[0]), high[0]), v);
  if (!kOne)
    for (int i = 1; i < ranges; ++i)
      m = _mm_or_si128(m, _mm_cmpeq_epi32(_mm_min_epu8(_mm_max_epu8(v, low[i]), high[i]), v));
  return unsigned(_mm_movemask_ps(_mm_castsi128_ps(m)));
}

template <bool kOne>
[[gnu::target("sse2")]] void RowsSse2(Ink& ink, int to) {
  __m128i low[kVectorRanges], high[kVectorRanges];
  for (int i = 0; i < ink.ranges; ++i) {
    low[i] = _mm_set1_epi32(int(ink.bounds[i].low));
    high[i] = _mm_set1_epi32(int(ink.bounds[i].high));
  }
  const int full = ink.width / 8, rest = ink.width % 8;
  for (int y = ink.ready; y < to; ++y) {
    const std::uint32_t* source = ink.source(y);
    std::uint8_t* target = ink.bits + std::size_t(y) * ink.stride;
    for (int i = 0; i < full; ++i) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 8 * i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 8 * i + 4));
      target[i] = std::uint8_t(Ink4<kOne>(a, low, high, ink.ranges) |
                               Ink4<kOne>(b, low, high, ink.ranges) << 4);
    }
    if (rest) {
      unsigned m = 0;
      for (int j = 0; j < rest; ++j) m |= unsigned(InkByBounds(ink, source[8 * full + j])) << j;
      target[full] = std::uint8_t(m);
    }
    ink.Finish(y, full + (rest != 0));
  }
}

template <bool kOne>
[[gnu::target("avx2"), gnu::always_inline]] inline unsigned Ink8(__m256i v, const __m256i* low,
                                                                 const __m256i* high, int ranges) {
  __m256i m = _mm256_cmpeq_epi32(_mm256_min_epu8(_mm256_max_epu8(v, low[0]), high[0]), v);
  if (!kOne)
    for (int i = 1; i < ranges; ++i)
      m = _mm256_or_si256(
          m, _mm256_cmpeq_epi32(_mm256_min_epu8(_mm256_max_epu8(v, low[i]), high[i]), v));
  return unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(m)));
}

template <bool kOne>
[[gnu::target("avx2")]] void RowsAvx2(Ink& ink, int to) {
  __m256i low[kVectorRanges], high[kVectorRanges];
  for (int i = 0; i < ink.ranges; ++i) {
    low[i] = _mm256_set1_epi32(int(ink.bounds[i].low));
    high[i] = _mm256_set1_epi32(int(ink.bounds[i].high));
  }
  const int full = ink.width / 8, rest = ink.width % 8;
  // The last columns of a row, read without touching the pixels after them.
  const __m256i tail =
      _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  for (int y = ink.ready; y < to; ++y) {
    const std::uint32_t* source = ink.source(y);
    std::uint8_t* target = ink.bits + std::size_t(y) * ink.stride;
    for (int i = 0; i < full; ++i)
      target[i] = std::uint8_t(
          Ink8<kOne>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 8 * i)), low,
                     high, ink.ranges));
    if (rest) {
      const __m256i v =
          _mm256_maskload_epi32(reinterpret_cast<const int*>(source + 8 * full), tail);
      target[full] = std::uint8_t(Ink8<kOne>(v, low, high, ink.ranges) & ((1u << rest) - 1));
    }
    ink.Finish(y, full + (rest != 0));
  }
}
#endif

// Makes the rows of ink before `rows`.
template <SimdLevel L>
[[gnu::always_inline]] inline void MakeRows(Ink& ink, int rows) {
  if (rows <= ink.ready) return;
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
  const std::uint8_t* row = ink.row(y);
  for (int i = 0; i < ink.stride; i += 8)
    for (std::uint64_t m = Load64(row + i); m; m &= m - 1)
      sums[8 * i + std::countr_zero(m)] += delta;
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
  ink.stride = ((ink.width + 7) / 8 + 8 + 7) / 8 * 8;
  Scratch<std::uint64_t, 1536> bits(std::size_t(ink.stride / 8) * ink.height);
  Scratch<int, 1024> row_ink(std::size_t(ink.height));
  Scratch<int, 2048> sums(std::size_t(ink.width));
  ink.bits = reinterpret_cast<std::uint8_t*>(bits.get());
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
