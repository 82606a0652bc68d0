#pragma once
// Inside the picture search: the one-pass search of a template list with exact colours, following
// an ExactListPlan (see exact_list_plan.h for why it finds every matching position).

#include "vision/exact_list_plan.h"
#include "vision/find_result.h"
#include "vision/image.h"

namespace orvo::vision::detail {

// The first template of the plan's list that matches inside `area` (already clipped to the
// image), at its first position in `direction` order; templates not in the pass are scanned.
Match SearchExactList(const Image& image, const Rect& area, const ExactListPlan& plan,
                      int direction);

}  // namespace orvo::vision::detail
