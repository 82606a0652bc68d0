#include <gtest/gtest.h>

#include <algorithm>

#include "ui/controls.h"
#include "ui/tooltips.h"

namespace orvo::ui {
namespace {

TEST(Tooltips, TheOrderNamesEveryControlWithATooltipOnce) {
  std::vector<std::string> with_tooltip;
  for (const ControlSpec& c : MainWindowControls())
    if (!c.tooltip.empty()) with_tooltip.push_back(c.name);
  std::vector<std::string> ordered = TooltipOrder();
  EXPECT_EQ(ordered.size(), with_tooltip.size());
  std::sort(ordered.begin(), ordered.end());
  std::sort(with_tooltip.begin(), with_tooltip.end());
  EXPECT_EQ(ordered, with_tooltip);
}

TEST(Tooltips, TextsAreTheWindowsOwn) {
  const std::pair<const char*, const char*> expected[] = {
      {"一键登录", "点了就不要动鼠标，看状态栏等到出现：游戏已登录"},
      {"选择框2", "隐藏账密，一键登录之前设置"},
      {"选择框7", "一键创号"},
      {"编辑框28", "角色取名"},
      {"开标题序号", "游戏标题显示数字"},
      {"选择框1", "全部打对钩"},
      {"选择框3", "使用自设按键"},
      {"按钮_tab索人1", "辅助按键只按1和2，识无敌技能按7和8"},
      {"枪王", "有无敌就无限占领"},
      {"选择框4", "无限原地"},
  };
  ASSERT_EQ(TooltipOrder().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(TooltipOrder()[i], expected[i].first);
    const auto& controls = MainWindowControls();
    auto spec = std::find_if(controls.begin(), controls.end(),
                             [&](const ControlSpec& c) { return c.name == expected[i].first; });
    ASSERT_NE(spec, controls.end());
    EXPECT_EQ(spec->tooltip, expected[i].second);
  }
}

}  // namespace
}  // namespace orvo::ui
