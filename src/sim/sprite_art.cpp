#include "sim/sprite_art.h"

#include <algorithm>

namespace orvo::sim {

namespace {

std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// FNV-1a over the name as Windows resolves it, letters folded to lower case.
std::uint64_t NameHash(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  auto add = [&](unsigned char c) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  };
  bool first = true;
  for (const std::string& part : PicturePathParts(name)) {
    if (!first) add('\\');
    first = false;
    for (char c : part) add(static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  return hash;
}

std::uint32_t AwayFromMenuText(std::uint32_t rgb) {
  const std::uint32_t r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
  if (r >= 0xb0 && g >= 0x80 && b <= 0x60) return rgb - 0x800000u;
  return rgb;
}

}  // namespace

std::vector<std::string> PicturePathParts(std::string_view name) {
  std::vector<std::string> parts;
  std::string current;
  auto finish = [&] {
    while (!current.empty() && (current.back() == '.' || current.back() == ' ')) current.pop_back();
    if (!current.empty()) parts.push_back(current);
    current.clear();
  };
  for (char c : name) {
    if (c == '\\' || c == '/') {
      finish();
    } else {
      current += c;
    }
  }
  finish();
  return parts;
}

std::string PictureNameProblem(std::string_view name) {
  if (!name.empty() && (name.front() == '\\' || name.front() == '/'))
    return "a picture name is inside the picture folder: it may not start with '\\'";
  if (name.find(':') != std::string_view::npos) return "a picture name may not name a drive";
  std::size_t begin = 0;
  while (begin <= name.size()) {
    const std::size_t end = std::min(name.find_first_of("\\/", begin), name.size());
    const std::string_view part = name.substr(begin, end - begin);
    if (!part.empty() && part.find_first_not_of(". ") == std::string_view::npos)
      return "a picture name may not hold a part \".\" or \"..\"";
    begin = end + 1;
  }
  return "";
}

vision::Image GeneratePicture(std::string_view name) {
  std::uint64_t state = NameHash(name);
  const int width = 24 + static_cast<int>(SplitMix(state) % 17);
  const int height = 14 + static_cast<int>(SplitMix(state) % 9);
  vision::Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.set(x, y, 0xff000000u | AwayFromMenuText(static_cast<std::uint32_t>(SplitMix(state)) & 0xffffffu));
  // Four equal corners would make that colour transparent; keep every pixel counted.
  const std::uint32_t corner = image.at(0, 0);
  if (image.at(width - 1, 0) == corner && image.at(0, height - 1) == corner &&
      image.at(width - 1, height - 1) == corner)
    image.set(width - 1, height - 1, corner ^ 0x00404040u);
  return image;
}

int CharacterCount(std::string_view word) {
  int characters = 0;
  for (char c : word) characters += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
  return characters;
}

vision::Glyph GenerateGlyph(std::string_view word) {
  constexpr int kCell = 12, kGap = 2;
  const int characters = std::max(CharacterCount(word), 1);
  vision::Glyph glyph;
  glyph.width = characters * kCell + (characters - 1) * kGap;
  glyph.height = kCell;
  glyph.ink.assign(std::size_t(glyph.width) * glyph.height, false);
  std::uint64_t state = 0x67157068ull;
  for (char c : word) state = (state ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  auto set = [&](int x, int y) { glyph.ink[std::size_t(y) * glyph.width + x] = true; };
  for (int k = 0; k < characters; ++k) {
    const int left = k * (kCell + kGap);
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x)
        if (SplitMix(state) % 5 < 2) set(left + x, y);
    set(left + kCell / 2, 0);
    set(left + kCell / 2, kCell - 1);
  }
  set(0, kCell / 2);
  set(glyph.width - 1, kCell / 2);
  return glyph;
}

vision::Image GenerateBackground(int width, int height, std::uint32_t seed) {
  vision::Image image(width, height);
  std::uint64_t state = 0x5eedull * 0x100000001ull + seed;
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = image.row(y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t noise = static_cast<std::uint32_t>(SplitMix(state));
      const std::uint32_t r = 0x10 + (x * 0x30 / std::max(width, 1)) + (noise & 0x0f);
      const std::uint32_t g = 0x30 + (y * 0x30 / std::max(height, 1)) + ((noise >> 8) & 0x0f);
      const std::uint32_t b = 0x50 + ((x + y) % 64) / 2 + ((noise >> 16) & 0x0f);
      row[x] = 0xff000000u | (r << 16) | (g << 8) | b;
    }
  }
  return image;
}

}  // namespace orvo::sim
