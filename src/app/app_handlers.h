#pragma once
// Every click handler of the main window, registered once each, by control name. The layers
// below provide the routines; this is where the buttons are wired to them and to the process's
// parts.

#include "app/handlers.h"

namespace orvo::app {

// 按钮1 ("账密路径") and 按钮3 ("游戏路径"): a file-open dialog whose file name goes into
// 编辑框1 / 编辑框2. A cancelled dialog leaves the edit box as it was.
inline constexpr const char* kAccountFileFilter = "文件夹|*.txt|程序|*.exe";
inline constexpr const char* kLauncherFilter = "程序|*.exe";

void RegisterHandlers(Handlers& handlers);

}  // namespace orvo::app
