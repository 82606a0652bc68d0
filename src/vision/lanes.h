#pragma once
// Inside the vision engine: W pixels at once in the compiler's vector types, so that one portable
// source is compiled for each instruction set worth having (see the callers' dispatch). Every
// helper is always inlined into a function compiled for its instruction set.

#include <cstdint>
#include <cstring>

// The helpers pass wide vectors only between functions inlined into one another, so the warning
// about their calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orvo::vision::detail {

typedef std::uint32_t U32x4 __attribute__((vector_size(16)));
typedef std::uint8_t U8x16 __attribute__((vector_size(16)));
typedef std::uint32_t U32x8 __attribute__((vector_size(32)));
typedef std::uint8_t U8x32 __attribute__((vector_size(32)));

template <int W>
struct VectorTypes;
template <>
struct VectorTypes<4> {
  using U32 = U32x4;
  using U8 = U8x16;
};
template <>
struct VectorTypes<8> {
  using U32 = U32x8;
  using U8 = U8x32;
};

template <int W>
struct Lanes {
  using U32 = typename VectorTypes<W>::U32;
  using U8 = typename VectorTypes<W>::U8;

  [[gnu::always_inline]] static inline U32 Load(const std::uint32_t* p) {
    U32 v = {};  // fully overwritten; initialised so GCC's flow analysis sees it defined
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  [[gnu::always_inline]] static inline void Store(std::uint32_t* p, U32 v) {
    std::memcpy(p, &v, sizeof v);
  }
  [[gnu::always_inline]] static inline bool Any(U32 v) {
    std::uint32_t any = 0;
    for (int i = 0; i < W; ++i) any |= v[i];
    return any != 0;
  }
  // A bit per byte lane, lane 0 lowest, for the lanes that are all ones (the others zero): each
  // 64-bit word's low bits gathered into its top byte by one multiplication.
  [[gnu::always_inline]] static inline std::uint32_t ByteBits(U8 v) {
    std::uint64_t words[sizeof(U8) / 8];
    std::memcpy(words, &v, sizeof v);
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < sizeof(U8) / 8; ++k)
      bits |= std::uint32_t(((words[k] & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56) << (8 * k);
    return bits;
  }
  // Per byte: the smaller and the larger of two pixels' channels.
  [[gnu::always_inline]] static inline U32 Min(U32 a, U32 b) {
    const U8 x = (U8)a, y = (U8)b;
    const U8 x_less = (U8)(x < y);
    return (U32)((x & x_less) | (y & ~x_less));
  }
  [[gnu::always_inline]] static inline U32 Max(U32 a, U32 b) {
    const U8 x = (U8)a, y = (U8)b;
    const U8 x_greater = (U8)(x > y);
    return (U32)((x & x_greater) | (y & ~x_greater));
  }
  // All ones in the lanes whose pixel differs from the colour by more than the deltas (given as
  // a pixel whose alpha byte is 0xff, so that alpha always agrees).
  [[gnu::always_inline]] static inline U32 Differs(U32 pixels, U32 color, U32 delta, bool exact) {
    if (exact) return (U32)(((pixels ^ color) & 0x00ffffffu) != 0);
    const U8 difference = (U8)(Max(pixels, color) - Min(pixels, color));
    const U8 within = (U8)(difference <= (U8)delta);
    return (U32)((U32)within != 0xffffffffu);
  }
  // All ones in the lanes where some channel of `low` is above `high`'s.
  [[gnu::always_inline]] static inline U32 SomeChannelAbove(U32 low, U32 high) {
    return (U32)((U32)((U8)low > (U8)high) != 0);
  }
};

}  // namespace orvo::vision::detail
