#include "ui/win32/balloon_tooltips.h"

#include <commctrl.h>

#include "platform/win32/wide.h"
#include "ui/tooltips.h"

namespace orvo::ui::win32 {

using platform::win32::Wide;

namespace {
// Long tooltips wrap at this width instead of running across the screen.
constexpr int kMaxTipWidth = 300;
}  // namespace

HWND AddBalloonTooltips(HWND owner, const ChildControls& controls) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
  HWND tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_BALLOON | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                              instance, nullptr);
  if (!tips) return nullptr;
  SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
  for (const std::string& name : TooltipOrder()) {
    const ControlSpec* spec = controls.SpecOf(name);
    HWND control = controls.Window(name);
    if (!spec || !control) continue;
    std::wstring text = Wide(spec->tooltip);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text.data();
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  return tips;
}

}  // namespace orvo::ui::win32
