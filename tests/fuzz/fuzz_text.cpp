// The text conversions on any bytes: UTF-8 to UTF-16 and back, the ANSI code page (GBK) both
// ways, and Split.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "text/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvo::text;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Damaged UTF-8 reads as '?'; what comes back is well-formed, so a second round trip is exact.
  const std::string back = FromUtf16(ToUtf16(bytes));
  if (FromUtf16(ToUtf16(back)) != back) std::abort();

  // Any 16-bit units (lone surrogates read as '?') never grow on the way back.
  std::u16string units(size / 2, u'\0');
  std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
  const std::string from_units = FromUtf16(units);
  if (ToUtf16(from_units).size() > units.size()) std::abort();

  (void)ToAnsi(FromAnsi(bytes));
  (void)ToAnsi(bytes);

  // The pieces and the separators between them are never more than the text.
  std::size_t total = 0;
  for (const std::string& piece : Split(bytes, "\r\n")) total += piece.size() + 2;
  if (total > bytes.size() + 2) std::abort();
  return 0;
}
