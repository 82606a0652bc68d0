#include "ui/controls.h"

namespace orvo::ui {

namespace {

using K = ControlKind;

ControlSpec Make(std::string name, K kind, std::string caption, int x, int y, int w, int h,
                 std::vector<std::string> items = {}, std::string tooltip = {}, int page = 0) {
  return ControlSpec{std::move(name), kind,  std::move(caption), std::move(items), x, y, w, h,
                     std::move(tooltip), page};
}

std::vector<ControlSpec> BuildControls() {
  // Controls without a given size get the size such a control has on the form; controls of
  // the tab control sit on its pages (page 1: levelling and new characters, page 2: exchanges).
  return {
      Make("超级列表框1", K::List, "", 4, 25, 333, 229,
           {"序号", "账号", "密码", "", "当前状态(注意执行到哪一步)"}),
      Make("选择框1", K::CheckBox, "", 257, 302, 16, 16, {}, "全部打对钩"),
      // Left of its box: the box's right side is under 反选.
      Make("标签2", K::Label, "全选", 229, 302, 26, 16),
      Make("按钮8", K::Button, "反选", 280, 294, 32, 21),
      Make("选择框2", K::CheckBox, "", 250, 3, 16, 16, {}, "隐藏账密，一键登录之前设置"),
      Make("按钮1", K::Button, "账密路径", 4, 379, 64, 24),
      Make("编辑框1", K::Edit, "", 72, 379, 88, 24),
      Make("按钮3", K::Button, "游戏路径", 4, 412, 64, 24),
      Make("编辑框2", K::Edit, "", 72, 414, 88, 25),
      Make("按钮_输入账号", K::Button, "输入账号", 488, 416, 64, 24),
      Make("一键登录", K::Button, "一键登录", 10, 259, 64, 32, {},
           "点了就不要动鼠标，看状态栏等到出现：游戏已登录"),
      Make("停止登录", K::Button, "停止登录", 3, 588, 64, 25),
      Make("全部停止", K::Button, "停止", 17, 300, 55, 32),
      Make("全部继续", K::Button, "继续", 129, 578, 64, 32),
      Make("全部暂停", K::Button, "暂停", 193, 578, 64, 32),
      Make("选择框7", K::CheckBox, "", 73, 274, 16, 16, {}, "一键创号"),
      Make("按钮2", K::Button, "关所有游戏", 0, 440, 72, 24),
      Make("开标题序号", K::Button, "开标题序号", 232, 328, 83, 24, {}, "游戏标题显示数字"),
      Make("枪王", K::Button, "枪王", 88, 323, 45, 21, {}, "有无敌就无限占领"),
      Make("组合框3", K::DropDown, "", 135, 323, 64, 20, {"到图腾", "到大将", "占领", "出密室"}),
      Make("选择框4", K::CheckBox, "", 136, 351, 16, 16, {}, "无限原地"),
      Make("按钮_开始游戏", K::Button, "开始执行", 132, 259, 64, 25),
      Make("组合框1", K::DropDown, "", 198, 261, 120, 25,
           {"一键猜拳", "一键所有号自动打怪", "下一点", "原地复活", "安全复活", "上马", "锁人tab",
            "叉号", "一键点数车", "国旗1", "国旗2", "国旗3", "国旗4", "国旗5", "召唤战车",
            "邀请坐车", "确定", "下战车"}),
      Make("键2", K::Button, "按", 8, 352, 32, 24),
      Make("组合框10", K::DropDown, "", 48, 355, 56, 20,
           {"1键", "2键", "无限按A", "F1键", "F2键", "F3键", "无限按TAB"}),
      Make("段位1", K::Button, "段位", 89, 296, 45, 21),
      Make("组合框2", K::DropDown, "", 136, 297, 64, 20,
           {"初级场", "中级场", "高级场", "会自动继续报名剩下所有场次", "出段位场"}),
      Make("按钮_功能1", K::Button, "砸车", 160, 408, 40, 25),
      Make("组合框12", K::DropDown, "", 208, 408, 96, 20, {"发家致富功能", "海妖AI打"}),
      Make("按钮_功能", K::Button, "功能", 160, 440, 40, 25),
      Make("组合框9", K::DropDown, "", 208, 440, 96, 20,
           {"兄弟会砍家族车", "兄弟会砍大臣", "领奇遇宝箱开启", "活跃120宝箱领取", "换绑银",
            "日日惊喜宝箱30天", "无限原地复活"}),
      Make("测试", K::Button, "测试", 464, 404, 64, 24),
      Make("选择夹1", K::Tab, "", 0, 472, 314, 120, {"1", "2", "3", "4"}),
      // Page 1: new characters and levelling.
      Make("编辑框28", K::Edit, "", 8, 30, 96, 22, {}, "角色取名", 1),
      Make("组合框6", K::DropDown, "", 112, 30, 80, 20,
           {"楚国", "吴国", "魏国", "燕国", "齐国", "宋国", "周国", "唐国", "赵国", "汉国"}, {}, 1),
      Make("起号", K::Button, "起号", 8, 60, 48, 24, {}, {}, 1),
      Make("组合框5", K::DropDown, "", 64, 62, 128, 20, {"到30级", "凤凰城任务合集"}, {}, 1),
      // Page 2: exchanges and equipment.
      Make("装改", K::Button, "装改", 8, 30, 48, 24, {}, {}, 2),
      Make("组合框11", K::DropDown, "", 64, 32, 200, 20, {"兑换风火蒲团*100券"}, {}, 2),
      Make("一阶装改", K::Button, "执行", 8, 60, 48, 24, {}, {}, 2),
      Make("组合框15", K::DropDown, "", 64, 62, 200, 20,
           {"激活神兵葫芦_需要兄弟团币和功勋值", "识别功能开启"}, {}, 2),
      Make("通用对话框1", K::FileDialog, "", 0, 0, 0, 0),
      Make("通用对话框2", K::FileDialog, "", 0, 0, 0, 0),
      // Controls that nothing reads and no handler serves.
      Make("按钮9", K::Button, "1键", 8, 30, 48, 24, {}, {}, 3),
      Make("功能杂项", K::Button, "功项", 64, 30, 48, 24, {}, {}, 3),
      Make("装备改造", K::Button, "装改", 120, 30, 48, 24, {}, {}, 3),
      Make("装改1", K::Button, "装改", 176, 30, 48, 24, {}, {}, 3),
      Make("测试1", K::Button, "归位", 8, 30, 48, 24, {}, {}, 4),
      Make("测试2", K::Button, "隐藏", 64, 30, 48, 24, {}, {}, 4),
      Make("按钮_tab索人1", K::Button, "tab索人", 120, 30, 64, 24, {},
           "辅助按键只按1和2，识无敌技能按7和8", 4),
      Make("组合框4", K::DropDown, "", 8, 60, 64, 20, {}, {}, 3),
      Make("组合框7", K::DropDown, "", 80, 60, 64, 20, {}, {}, 3),
      Make("组合框8", K::DropDown, "", 152, 60, 64, 20, {}, {}, 3),
      Make("组合框13", K::DropDown, "", 224, 60, 64, 20, {}, {}, 3),
      Make("编辑框3", K::Edit, "1482, 716", 8, 60, 80, 22, {}, {}, 4),
      Make("编辑框4", K::Edit, "1117, 777, 1166, 815", 96, 60, 120, 22, {}, {}, 4),
      Make("编辑框5", K::Edit, "1269, 121", 224, 60, 80, 22, {}, {}, 4),
      Make("编辑框6", K::Edit, "", 190, 30, 40, 22, {}, {}, 4),
      Make("编辑框7", K::Edit, "", 236, 30, 40, 22, {}, {}, 4),
      Make("编辑框x", K::Edit, "", 8, 88, 40, 22, {}, {}, 4),
      Make("编辑框y", K::Edit, "", 56, 88, 40, 22, {}, {}, 4),
      Make("标签3", K::Label, "", 232, 62, 64, 16, {}, {}, 1),
      Make("标签7", K::Label, "", 104, 90, 64, 16, {}, {}, 4),
      Make("选择框3", K::CheckBox, "", 232, 90, 16, 16, {}, "使用自设按键", 3),
      Make("时钟1", K::Timer, "", 0, 0, 0, 0),
      Make("通用对话框3", K::FileDialog, "", 0, 0, 0, 0),
      Make("菜单", K::Menu, "菜单", 0, 0, 0, 0, {"打开", "关闭", "更换"}),
  };
}

}  // namespace

const std::vector<ControlSpec>& MainWindowControls() {
  static const std::vector<ControlSpec> controls = BuildControls();
  return controls;
}

}  // namespace orvo::ui
