#pragma once
// Inside the picture search: the full comparison of 32 neighbouring positions with AVX2. Each
// pixel's bounds come as one record of 16 bytes (DeltaLanes::pixel_records) that a byte shuffle
// repeats over the lanes, where the portable comparison loads six vectors of repeated bytes: the
// comparison is bound by its loads, and this takes four per pixel instead of nine.

#include <cstddef>
#include <cstdint>

namespace orvo::vision::detail {

// Of the 32 positions whose first one's blue byte is `base` (green and red one and two `plane`
// on), a bit for each one with fewer than `need` pixels that differ: pixel i lies `offset[i]`
// bytes on and has its record at `records + record_at[i]`. Needs AVX2; callers check
// CurrentSimdLevel().
std::uint32_t FullComparisonSurvivors32(const std::uint8_t* base, std::ptrdiff_t plane,
                                        const std::ptrdiff_t* offset, const std::uint8_t* records,
                                        const std::size_t* record_at, std::size_t n, int need);

}  // namespace orvo::vision::detail
