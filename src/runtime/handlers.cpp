#include "runtime/handlers.h"

#include "runtime/run_control.h"
#include "runtime/start_buttons.h"

namespace orvo::runtime {

void RegisterRuntimeHandlers(app::Handlers& handlers) {
  handlers.Register("全部停止", [] { StopAll(); });
  handlers.Register("停止登录", [] { StopLogin(); });
  // There is no pause or resume: the two buttons are on the window and do nothing.
  handlers.Register("全部继续", [] {});
  handlers.Register("全部暂停", [] {});
  for (const StartButton& button : StartButtons())
    handlers.Register(button.control, [&button] { RunStartButton(button); });
}

}  // namespace orvo::runtime
