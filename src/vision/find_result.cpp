/*
 * Turns a search result into text and parses such text back, falling back to a default Match on
 * bad input.
 */
#include "vision/find_result.h"

#include <charconv>

#include "text/text.h"

namespace orvo::vision {

std::string FormatFindResult(const Match& match) {
  if (!match.found()) return "-1|-1|-1";
  return std::to_string(match.index) + "|" + std::to_string(match.x) + "|" +
         std::to_string(match.y);
}

Match ParseFindResult(std::string_view text) {
  const std::vector<std::string> fields = text::Split(text, "|");
  if (fields.size() != 3) return {};
  int values[3];
  for (int i = 0; i < 3; ++i) {
    const std::string& field = fields[i];
    const char* end = field.data() + field.size();
    auto [stop, error] = std::from_chars(field.data(), end, values[i]);
    // Parsing must reach the field's end, so "12a" fails, as does a number too large for int.
    if (field.empty() || error != std::errc() || stop != end) return {};
  }
  // Coordinates may be negative: "0|-5|7" is found at x = -5.
  if (values[0] < 0) return {};
  return Match{values[0], values[1], values[2]};
}

}  // namespace orvo::vision
