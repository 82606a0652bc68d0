#pragma once
// Handlers of the application shell's own controls: the two file-choice buttons and the two
// buttons that have no action.

#include "app/handlers.h"

namespace orvo::app {

// 按钮1 ("账密路径") and 按钮3 ("游戏路径"): a file-open dialog whose file name goes into
// 编辑框1 / 编辑框2. A cancelled dialog leaves the edit box as it was.
inline constexpr const char* kAccountFileFilter = "文件夹|*.txt|程序|*.exe";
inline constexpr const char* kLauncherFilter = "程序|*.exe";

void RegisterAppHandlers(Handlers& handlers);

}  // namespace orvo::app
