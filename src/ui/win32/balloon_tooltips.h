#pragma once
// The main window's balloon tooltips, added in their fixed order when the window is created.

#include <windows.h>

#include "ui/form.h"
#include "ui/win32/child_controls.h"

namespace orvo::ui::win32 {

// Makes the tooltip window of `owner` and adds one balloon per control with a tooltip, in
// TooltipOrder(); returns the tooltip window (owned by `owner`, destroyed with it).
HWND AddBalloonTooltips(HWND owner, const ChildControls& controls);

}  // namespace orvo::ui::win32
