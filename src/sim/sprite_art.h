#pragma once
// Bitmaps made up for template names, so that the simulated screens can be searched by real
// matching without the game's pictures. Each name gets its own noise pattern and size, chosen
// from a hash of the name as Windows would look the file up (folders split at runs of
// backslashes, trailing dots and spaces dropped, letter case ignored), so "A\\b.bmp." and
// "a\b.bmp" draw the same picture.
//
// Noise makes every picture distinct: two patterns agree on a pixel within a colour delta of
// 0x50 per channel about one time in seven, far below any similarity the scripts use (0.3 with
// delta 0, 0.8 and 0.9 otherwise), and a pattern shifted by a pixel looks no more like itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vision/dictionary.h"
#include "vision/image.h"

namespace orvo::sim {

// The folders and file name of a template name, as Windows resolves it ("a\\\\b.bmp ." →
// {"a", "b.bmp"}); case is kept.
std::vector<std::string> PicturePathParts(std::string_view name);

// Why a scene's picture name is no file inside the picture folder, or "" when it is one: it
// starts at a root or names a drive, or it has a part of dots ("..", "."), which the engine's
// lookup follows and the folder's writing drops, so that the picture drawn and the one searched
// for would be two files.
std::string PictureNameProblem(std::string_view name);

// The picture drawn for a template name: 24 to 40 pixels wide, 14 to 22 high, noise in colours
// that never look like the text colours of the scenes' menus (strong yellow and orange).
vision::Image GeneratePicture(std::string_view name);

// The ink pattern drawn for a word of a menu or dialog (the text search's dictionary holds it
// under the word): 12 × 12 pixels of noise per character, 2 pixels apart, with ink on every edge
// so that a pattern cut from a screenshot has the same size.
vision::Glyph GenerateGlyph(std::string_view word);

// The characters of a UTF-8 word, each of which its generated glyph draws in a cell of its own.
int CharacterCount(std::string_view word);

// The textured background of a game screen: dark, smooth and slightly noisy, so that no picture
// matches it.
vision::Image GenerateBackground(int width, int height, std::uint32_t seed);

}  // namespace orvo::sim
