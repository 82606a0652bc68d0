#include "vision/color.h"

#include "text/text.h"

namespace orvo::vision {
namespace {

std::optional<std::uint32_t> ParseHex6(std::string_view text) {
  if (text.size() != 6) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return std::nullopt;
    value = value << 4 | std::uint32_t(digit);
  }
  return value;
}

}  // namespace

std::optional<ColorDelta> ParseColorDelta(std::string_view text) {
  const auto value = ParseHex6(text);
  if (!value) return std::nullopt;
  return ColorDelta{std::uint8_t(*value >> 16), std::uint8_t(*value >> 8), std::uint8_t(*value)};
}

std::optional<std::vector<ColorRange>> ParseColorRanges(std::string_view text) {
  std::vector<ColorRange> ranges;
  for (const std::string& piece : text::Split(text, "|")) {
    const std::size_t dash = piece.find('-');
    const auto color = ParseHex6(std::string_view(piece).substr(0, dash));
    if (!color) return std::nullopt;
    ColorRange range{*color, {}};
    if (dash != std::string::npos) {
      const auto delta = ParseColorDelta(std::string_view(piece).substr(dash + 1));
      if (!delta) return std::nullopt;
      range.delta = *delta;
    }
    ranges.push_back(range);
  }
  if (ranges.empty()) return std::nullopt;
  return ranges;
}

}  // namespace orvo::vision
