// The text search's dictionary ("zk.txt") on any text: read, or refused with the line at fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vision/dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvo::vision;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto dictionary = Dictionary::Parse(text, &error);
  if (!dictionary && error.rfind("line ", 0) != 0) std::abort();
  return 0;
}
