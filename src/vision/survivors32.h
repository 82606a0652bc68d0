#pragma once
// Inside the picture search: the scan's counts over 32 neighbouring positions at once with AVX2,
// a byte counter per position, each stopping once every position has more differing pixels than
// its budget allows. Each gives a bit for every position that is left.
//
// - The palette's lookups: per template pixel a table of 16 bytes says which of the palette's
//   colours surely differ from it, and a byte shuffle looks 32 pixels of the index up at once.
// - The strips' proofs over bands (strip_ranges.h): a plane's byte above the pixel's bound.
// - The full comparison, in the single rows' planes. Each pixel's bounds are one record of 16
//   bytes (DeltaLanes::pixel_records) that byte shuffles repeat over the lanes, where the portable
//   comparison loads six vectors of repeated bytes: the comparison is bound by its loads, and
//   this takes four a pixel instead of nine.
//
// All need AVX2; callers check CurrentSimdLevel().

#include <cstddef>
#include <cstdint>

namespace orvo::vision::detail {

// Of the 32 positions whose first one's byte in the index is `base`, a bit for each one with
// fewer than `need` pixels proven to differ: pixel i lies `offset[i]` bytes on and has the table
// `tables + 16 i`.
std::uint32_t PaletteSurvivors32(const std::uint8_t* base, const std::ptrdiff_t* offset,
                                 const std::uint8_t* tables, std::size_t n, int need);

// Of the 32 strips from `base`, a bit for each one with fewer than `need` of the n tests proving
// a difference: test i proves one where the byte `offset[i]` on is above `bounds[i]`.
std::uint32_t StripProofSurvivors32(const std::uint8_t* base, const std::ptrdiff_t* offset,
                                    const std::uint8_t* bounds, std::size_t n, int need);

// Of the 32 positions whose first one's blue byte is `base` (green and red one and two `plane`
// on), a bit for each one with fewer than `need` pixels that differ: pixel i lies `offset[i]`
// bytes on and is pixel `number[i]` of the records (DeltaLanes::pixel_records).
std::uint32_t FullComparisonSurvivors32(const std::uint8_t* base, std::ptrdiff_t plane,
                                        const std::ptrdiff_t* offset, const std::uint8_t* records,
                                        const std::uint32_t* number, std::size_t n, int need);

}  // namespace orvo::vision::detail
