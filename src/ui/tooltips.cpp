#include "ui/tooltips.h"

namespace orvo::ui {

const std::vector<std::string>& TooltipOrder() {
  static const std::vector<std::string> order = {
      "一键登录", "选择框2", "选择框7",       "编辑框28", "开标题序号",
      "选择框1",  "选择框3", "按钮_tab索人1", "枪王",     "选择框4",
  };
  return order;
}

}  // namespace orvo::ui
