#pragma once
// The picture search, a pure computation over an image and a list of templates.
//
// A template pixel matches when each of its red, green and blue channels is within `delta` of
// the image pixel under it (alpha is ignored). A position matches when
//   matched pixels / counted pixels >= similarity,
// transparent pixels (see Template) being neither matched nor counted. So up to
// k = floor((1 - similarity) * counted) counted pixels may differ, anywhere in the template.
//
// The templates are tried in list order; the result is the first one that matches anywhere, with
// its index in the list and the top-left corner of its first matching position, in the image's
// coordinates. A null entry (an empty or missing name) keeps its index and never matches.
//
// "First" follows `direction`; rows are always the outer order:
//   0: rows top to bottom, each row left to right  (smallest y, then smallest x)
//   1: rows bottom to top, each row left to right  (largest y, then smallest x)
//   2: rows top to bottom, each row right to left  (smallest y, then largest x)
//   3: rows bottom to top, each row right to left  (largest y, then largest x)
// Any other direction is read as 0.
//
// The region is clipped to the image; a position matches only when the whole template lies
// inside the clipped region, so a template larger than it never matches.

#include <span>

#include "vision/color.h"
#include "vision/find_result.h"
#include "vision/image.h"
#include "vision/template.h"

namespace orvo::vision {

Match FindPic(const Image& image, const Rect& region, std::span<const TemplatePtr> templates,
              ColorDelta delta, double similarity, int direction);

// The most differing pixels a position of a template with `counted` pixels may have: the
// largest k with (counted - k) / counted >= similarity; -1 when none is accepted.
int MismatchBudget(int counted, double similarity);

}  // namespace orvo::vision
