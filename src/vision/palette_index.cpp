#include "vision/palette_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "vision/lanes.h"
#include "vision/simd_level.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVO_X86 1
#endif

namespace orvo::vision::detail {
namespace {

// About this many pixels are sampled to choose the colours.
constexpr std::int64_t kSamples = 1024;
// A colour enters the palette when it is at least this share of the sample...
constexpr double kLeastShare = 0.01;
// ...and the palette is kept when its colours are at least this share together.
constexpr double kLeastCover = 0.25;

// The step between sampled pixels, in both directions, for about kSamples of `s`.
int SampleStep(const StripRanges& s) {
  const double area = double(s.width) * double(s.height);
  return std::max(1, int(std::sqrt(area / double(kSamples))));
}

// Counts of exact colours, open addressing; colours beyond its room are not counted (a sample
// with that many colours has no palette worth having anyway).
class ColourCounts {
 public:
  void Add(std::uint32_t rgb) {
    const std::uint32_t key = rgb | 0x01000000u;  // never 0, which marks a free slot
    std::size_t slot = (rgb * 0x9e3779b1u) >> (32 - kBits);
    for (;; slot = (slot + 1) & (kSlots - 1)) {
      if (keys_[slot] == key) {
        ++counts_[slot];
        return;
      }
      if (keys_[slot] == 0) break;
    }
    if (used_ == kSlots * 3 / 4) return;
    keys_[slot] = key;
    counts_[slot] = 1;
    ++used_;
  }
  // The colours of at least `least` counts, most common first, at most `most` of them, with
  // their counts.
  std::vector<std::pair<int, std::uint32_t>> Common(int least, std::size_t most) const {
    std::vector<std::pair<int, std::uint32_t>> common;
    for (std::size_t s = 0; s < kSlots; ++s)
      if (keys_[s] && counts_[s] >= least) common.push_back({counts_[s], keys_[s] & 0xffffffu});
    std::sort(common.begin(), common.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    if (common.size() > most) common.resize(most);
    return common;
  }

 private:
  static constexpr int kBits = 9;
  static constexpr std::size_t kSlots = std::size_t(1) << kBits;
  std::uint32_t keys_[kSlots] = {};
  int counts_[kSlots] = {};
  std::size_t used_ = 0;
};

// The index of every pixel from the single rows' planes, sizeof(U8) pixels at a time (a row's
// padding takes what passes its end, and is cleared after).
template <int W>
[[gnu::always_inline]] inline void IndexRows(const StripRanges& s, const std::vector<std::uint32_t>& colours,
                                             std::uint8_t* index) {
  using U8 = typename Lanes<W>::U8;
  constexpr int N = int(sizeof(U8));
  const std::size_t n = colours.size();
  U8 blue[PaletteIndex::kMaxColours], green[PaletteIndex::kMaxColours], red[PaletteIndex::kMaxColours];
  U8 number[PaletteIndex::kMaxColours];
  for (std::size_t k = 0; k < n; ++k) {
    std::memset(&blue[k], std::uint8_t(colours[k]), N);
    std::memset(&green[k], std::uint8_t(colours[k] >> 8), N);
    std::memset(&red[k], std::uint8_t(colours[k] >> 16), N);
    std::memset(&number[k], int(k + 1), N);
  }
  const std::uint8_t* single = s.single();
  for (int y = 0; y < s.height; ++y) {
    const std::uint8_t* b = single + y * s.stride;
    std::uint8_t* out = index + y * s.stride;
    for (int x = 0; x < s.width; x += N) {
      U8 vb, vg, vr;
      std::memcpy(&vb, b + x, N);
      std::memcpy(&vg, b + s.plane_size + x, N);
      std::memcpy(&vr, b + 2 * s.plane_size + x, N);
      U8 which = vb ^ vb;
      for (std::size_t k = 0; k < n; ++k)
        which |= (U8)(vb == blue[k]) & (U8)(vg == green[k]) & (U8)(vr == red[k]) & number[k];
      std::memcpy(out + x, &which, N);
    }
    std::memset(out + s.width, 0, std::size_t(s.stride - s.width));
  }
}

// The strips' sets from the index: per pixel its index's bit in one of the two planes, then per
// row the union over the row and the kStripHeight - 1 rows below (those that exist).
template <int W>
[[gnu::always_inline]] inline void SetRows(const StripRanges& s, std::size_t colours,
                                           const std::uint8_t* index, std::uint8_t* sets) {
  using U8 = typename Lanes<W>::U8;
  constexpr int N = int(sizeof(U8));
  const std::ptrdiff_t plane = s.plane_size;
  U8 number[PaletteIndex::kMaxColours + 1], bit[PaletteIndex::kMaxColours + 1];
  for (std::size_t k = 0; k <= colours; ++k) {
    std::memset(&number[k], int(k), N);
    std::memset(&bit[k], 1 << (k % 8), N);
  }
  // The bits of each pixel (a row's padding takes what passes its end; padding after the last
  // vector may be left as it was, since only lanes of positions that exist are ever used).
  for (int y = 0; y < s.height; ++y)
    for (std::ptrdiff_t x = 0; x < s.width; x += N) {
      U8 i, low, high;
      std::memcpy(&i, index + y * s.stride + x, N);
      low = i ^ i, high = low;
      for (std::size_t k = 0; k <= colours; ++k) {
        const U8 is = (U8)(i == number[k]) & bit[k];
        if (k < 8) low |= is;
        else high |= is;
      }
      std::memcpy(sets + y * s.stride + x, &low, N);
      std::memcpy(sets + plane + y * s.stride + x, &high, N);
    }
  for (int y = 0; y < s.height; ++y) {  // top down: the rows below are still single pixels
    const int rows = std::min(kStripHeight, s.height - y);
    for (std::ptrdiff_t p = 0; p < 2 * plane; p += plane)
      for (std::ptrdiff_t x = 0; x < s.width; x += N) {
        std::uint8_t* top = sets + p + y * s.stride + x;
        U8 all;
        std::memcpy(&all, top, N);
        for (int k = 1; k < rows; ++k) {
          U8 v;
          std::memcpy(&v, top + k * s.stride, N);
          all |= v;
        }
        std::memcpy(top, &all, N);
      }
  }
}

void IndexPortable(const StripRanges& s, const std::vector<std::uint32_t>& c, std::uint8_t* index,
                   std::uint8_t* sets) {
  IndexRows<4>(s, c, index);
  SetRows<4>(s, c.size(), index, sets);
}
#ifdef ORVO_X86
[[gnu::target("avx2")]] void IndexAvx2(const StripRanges& s, const std::vector<std::uint32_t>& c,
                                       std::uint8_t* index, std::uint8_t* sets) {
  IndexRows<8>(s, c, index);
  SetRows<8>(s, c.size(), index, sets);
}
#endif

// The sets met at a sample of about kSamples strips, with their shares; sets beyond the first
// 64 kinds are left out (their share only makes the proofs they would give look rarer).
void SampleSets(const StripRanges& s, PaletteIndex& out) {
  constexpr std::size_t kMostKinds = 64;
  const int step = SampleStep(s);
  std::vector<std::pair<std::uint16_t, int>> kinds;
  int samples = 0;
  for (int y = step / 2; y < s.height; y += step)
    for (int x = step / 2; x < s.width; x += step, ++samples) {
      const std::ptrdiff_t at = y * s.stride + x;
      const std::uint16_t set = std::uint16_t(out.sets[std::size_t(at)] | out.sets[std::size_t(at + out.plane_size)] << 8);
      auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == set; });
      if (kind != kinds.end()) ++kind->second;
      else if (kinds.size() < kMostKinds) kinds.push_back({set, 1});
    }
  for (const auto& [set, count] : kinds) out.set_shares.push_back({set, float(count) / float(samples)});
}

}  // namespace

void PaletteIndex::Table(std::uint32_t rgb, ColorDelta delta, std::uint8_t table[16]) const {
  std::memset(table, 0, 16);
  for (std::size_t k = 0; k < colours.size(); ++k)
    table[k + 1] = WithinDelta(colours[k], rgb, delta) ? 0 : 0xff;
}

std::uint16_t PaletteIndex::MayMatch(const std::uint8_t table[16]) {
  std::uint16_t open = 0;
  for (int k = 0; k < 16; ++k)
    if (!table[k]) open = std::uint16_t(open | 1u << k);
  return open;
}

float PaletteIndex::ShareOfStripsProven(std::uint16_t may_match) const {
  float share = 0;
  for (const auto& [set, s] : set_shares)
    if (!(set & may_match)) share += s;
  return share;
}

float PaletteIndex::ShareProven(const std::uint8_t table[16]) const {
  float share = 0;
  for (std::size_t k = 0; k < colours.size(); ++k)
    if (table[k + 1]) share += shares[k];
  return share;
}

void ComputePaletteIndex(const StripRanges& s, PaletteIndex& out) {
  out.colours.clear();
  out.shares.clear();
  out.set_shares.clear();
  const std::int64_t area = std::int64_t(s.width) * s.height;
  if (area <= 0) return;
  const int step = SampleStep(s);
  ColourCounts counts;
  int samples = 0;
  const std::uint8_t* single = s.single();
  for (int y = step / 2; y < s.height; y += step)
    for (int x = step / 2; x < s.width; x += step, ++samples) {
      const std::ptrdiff_t at = y * s.stride + x;
      counts.Add(std::uint32_t(single[at]) | std::uint32_t(single[at + s.plane_size]) << 8 |
                 std::uint32_t(single[at + 2 * s.plane_size]) << 16);
    }
  const auto common = counts.Common(std::max(1, int(std::ceil(samples * kLeastShare))),
                                    std::size_t(PaletteIndex::kMaxColours));
  int covered = 0;
  for (const auto& [count, rgb] : common) covered += count;
  if (covered < samples * kLeastCover) return;
  for (const auto& [count, rgb] : common) {
    out.colours.push_back(rgb);
    out.shares.push_back(float(count) / float(samples));
  }
  out.index.resize(std::size_t(s.plane_size) + StripRanges::kPadding);
  out.plane_size = s.plane_size;
  out.sets.resize(std::size_t(2 * s.plane_size) + StripRanges::kPadding);
#ifdef ORVO_X86
  if (CurrentSimdLevel() == SimdLevel::kAvx2) IndexAvx2(s, out.colours, out.index.data(), out.sets.data());
  else IndexPortable(s, out.colours, out.index.data(), out.sets.data());
#else
  IndexPortable(s, out.colours, out.index.data(), out.sets.data());
#endif
  SampleSets(s, out);
}

void ComputeSquareSets(const StripRanges& s, const TileRanges& tiles, PaletteIndex& out) {
  const int columns = tiles.columns, rows = tiles.rows;
  const std::size_t count = std::size_t(columns) * std::size_t(rows);
  std::vector<std::uint32_t> tile(count);  // a tile's set: its strips along its top row
  const std::uint8_t* low = out.sets.data();
  const std::uint8_t* high = low + out.plane_size;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      std::uint32_t set = 0;
      const std::ptrdiff_t top = std::ptrdiff_t(j) * kTileSide * s.stride + std::ptrdiff_t(i) * kTileSide;
      const int side = std::min(kTileSide, s.width - i * kTileSide);
      for (int x = 0; x < side; ++x) set |= std::uint32_t(low[top + x]) | std::uint32_t(high[top + x]) << 8;
      tile[std::size_t(j) * columns + i] = set;
    }
  out.square_sets.assign(count + 8, 0);
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      const std::size_t at = std::size_t(j) * columns + i;
      std::uint32_t set = tile[at];
      if (i + 1 < columns) set |= tile[at + 1];
      if (j + 1 < rows) set |= tile[at + columns];
      if (i + 1 < columns && j + 1 < rows) set |= tile[at + columns + 1];
      out.square_sets[at] = set;
    }
}

}  // namespace orvo::vision::detail
