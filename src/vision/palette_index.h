#pragma once
// Inside the picture search: the few exact colours that fill much of an area (the flat panels of
// an interface and the inks of their text), and for every pixel of the area which of them it is.
//
// A template pixel's colour either lies within the delta of a palette colour or does not, once
// for the whole search; so over a pixel known to be of a palette colour, whether the template
// pixel differs is one lookup in a table of 16 bytes, for 32 positions at once. Over text on
// panels, where every position must be compared pixel by pixel, that is several times cheaper
// than comparing the channels. Pixels of other colours prove nothing this way; the positions the
// lookups leave are compared in full as before, so the palette only ever rejects sooner.
//
// The same over bands of positions, as the strips do with ranges (strip_ranges.h): for every
// column and row, the set of indices met in the kStripHeight pixels going down from there. A
// template pixel differs at every position of a band when every colour of its strip's set surely
// differs from it; unlike a range, a set has gaps, so a white stroke is proven to differ over a
// strip of dark panel and gold ink, which a range from dark to gold covers.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "vision/color.h"
#include "vision/strip_ranges.h"
#include "vision/tile_ranges.h"

namespace orvo::vision::detail {

struct PaletteIndex {
  // At most 15 colours, so that an index (1 + the colour's place, 0 for other colours) selects
  // one of 16 table entries.
  static constexpr int kMaxColours = 15;
  // Areas up to this many pixels: over a whole client the index would cost more than it saves.
  static constexpr std::int64_t kMostPixels = 1 << 18;

  std::vector<std::uint32_t> colours;  // rgb, alpha 0, most common first
  std::vector<float> shares;           // of each colour, in the sample of the area
  // One byte per pixel, laid out as the strips' single rows (same stride and origin), so that an
  // offset into those serves here too; the padding after each row holds 0.
  std::vector<std::uint8_t> index;
  // The strips' sets: a byte plane of the bits of indices 0 to 7, then one of indices 8 to 15,
  // laid out as the index; `plane_size` bytes apart.
  std::vector<std::uint8_t> sets;
  std::ptrdiff_t plane_size = 0;
  // The sets met at a sample of the strips, with their shares.
  std::vector<std::pair<std::uint16_t, float>> set_shares;
  // Per square of 2 x 2 tiles (laid out as TileRanges, eight entries of padding after), the set
  // of its pixels: a group of a template's pixels none of whose colours may match it differs at
  // every position of the block (see tile_ranges.h).
  std::vector<std::uint32_t> square_sets;

  bool empty() const { return colours.empty(); }
  // For one template colour: per index, 0xff where a pixel of that index surely differs from it
  // by more than `delta`, 0 where it may match (index 0: a colour outside the palette).
  void Table(std::uint32_t rgb, ColorDelta delta, std::uint8_t table[16]) const;
  // The share of the area a table proves to differ: how often its lookups reject.
  float ShareProven(const std::uint8_t table[16]) const;
  // The bits of the indices a table leaves open (0 entries): a strip whose set holds none of
  // them proves the difference.
  static std::uint16_t MayMatch(const std::uint8_t table[16]);
  // The share of the sampled strips whose sets hold none of `may_match`.
  float ShareOfStripsProven(std::uint16_t may_match) const;
};

// The palette of the area of `strips` (from a sample of its pixels) and the index of every pixel,
// into `out`, whose memory is reused. Left empty when the common colours cover too little of the
// area to pay for the index.
void ComputePaletteIndex(const StripRanges& strips, PaletteIndex& out);

// The sets of the squares of `tiles`, from the sets of the strips `out` was made from, into `out`.
void ComputeSquareSets(const StripRanges& strips, const TileRanges& tiles, PaletteIndex& out);

}  // namespace orvo::vision::detail
