#pragma once
// The click handlers of the worker runtime: 全部停止, 停止登录, 全部继续, 全部暂停 and every task
// start button.

#include "app/handlers.h"

namespace orvo::runtime {

void RegisterRuntimeHandlers(app::Handlers& handlers);

}  // namespace orvo::runtime
