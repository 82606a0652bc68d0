#pragma once
// The order in which the main window adds its balloon tooltips when it is created. The texts
// are in the control table (ControlSpec::tooltip); this is only their order, which differs from
// the order of the controls.

#include <string>
#include <vector>

namespace orvo::ui {

const std::vector<std::string>& TooltipOrder();

}  // namespace orvo::ui
