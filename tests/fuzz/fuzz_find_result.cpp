// Search results "index|x|y" on any text: a result read is written back the same way, and
// anything malformed reads as not found.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vision/find_result.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvo::vision;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Match match = ParseFindResult(text);
  if (!match.found() && match != Match{}) std::abort();
  if (ParseFindResult(FormatFindResult(match)) != match) std::abort();
  return 0;
}
