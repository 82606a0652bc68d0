#pragma once
// The screens of character creation for script tests: a client's login screen that leads to
// the creation screen, and the creation screen itself with its name field, country list,
// gender icon and finish button.

#include <string>

#include "support/scene.h"

namespace orvo::testing::creation {

inline constexpr const char kCreateMark[] = R"(新区功能\\一键创号\\荐字.bmp)";
inline constexpr const char kNameLabel[] = R"(新区功能\\一键创号\\起号名字.bmp)";
inline constexpr const char kKeypad[] = "小键盘回车.bmp";
inline constexpr const char kLoginOk[] = "登录确定.bmp";
inline constexpr const char kEnterGame[] = "进入游戏.bmp";
inline constexpr const char kBagBar[] = "包裹栏.bmp";
inline constexpr const char kCountryBox[] = R"(新区功能\\起号任务\\国家\\起号国家框.bmp)";
inline constexpr const char kFinish[] = R"(新区功能\\起号任务\\国家\\起号界面完成.bmp)";
inline constexpr const char kEnterNew[] = R"(新区功能\\起号任务\\国家\\进入游戏.bmp)";
inline constexpr const char kFemale[] = R"(新区功能\\一键创号\\选择女.bmp)";

// A country's name in the list: blue when chosen, white when not ("楚" → 起号楚国蓝.bmp).
inline std::string Blue(const std::string& first) {
  return R"(新区功能\\起号任务\\国家\\起号)" + first + "国蓝.bmp";
}
inline std::string White(const std::string& first) {
  return R"(新区功能\\起号任务\\国家\\起号)" + first + "国白.bmp";
}

// Where the sprites are drawn.
inline constexpr Point kNameLabelAt{60, 240};
inline constexpr Point kCountryNameAt{100, 600};
inline constexpr Point kFinishAt{500, 700};
inline constexpr Point kEnterNewAt{400, 650};
inline constexpr Point kFemaleAt{160, 460};
inline constexpr Region kAccountField{850, 270, 870, 290};
inline constexpr Region kPasswordField{870, 295, 895, 315};
inline constexpr Region kLoginConfirmButton{500, 385, 530, 415};

// The login screen: the keypad shows while the password field has the focus, Enter brings the
// login confirmation, and its button shows `next` (the creation screen's mark or the character
// list's enter-game button).
inline void LoginScreen(Scene& s, const std::string& next) {
  s.Add(kKeypad, 600, 560).Hidden();
  s.Add(kLoginOk, 470, 360).Hidden();
  s.OnClickIn(kAccountField).Hide(kKeypad);
  s.OnClickIn(kPasswordField).Show(kKeypad);
  s.OnKey(13).Hide(kKeypad).Show(kLoginOk);
  s.OnClickIn(kLoginConfirmButton).Hide(kLoginOk).Show(next);
}

// The creation screen (its mark shown or hidden), with the country list showing `first`'s
// country in white (clicking it turns it blue), the female icon, and the finish button, whose
// click shows the enter-game button; that one enters the game.
inline void CreationScreen(Scene& s, bool shown, const std::string& first = "楚") {
  auto mark = s.Add(kCreateMark, 100, 100);
  if (!shown) mark.Hidden();
  s.Add(kNameLabel, kNameLabelAt.x, kNameLabelAt.y);
  s.Add(kCountryBox, 70, 520);
  s.Add(White(first), kCountryNameAt.x, kCountryNameAt.y);
  s.Add(Blue(first), kCountryNameAt.x, kCountryNameAt.y).Hidden();
  s.OnClick(White(first)).HideClicked().Show(Blue(first));
  s.Add(kFemale, kFemaleAt.x, kFemaleAt.y);
  s.Add(kFinish, kFinishAt.x, kFinishAt.y);
  s.Add(kEnterNew, kEnterNewAt.x, kEnterNewAt.y).Hidden();
  s.Add(kBagBar, 560, 760).Hidden();
  s.OnClick(kFinish).HideClicked().Show(kEnterNew);
  s.OnClick(kEnterNew).HideClicked().Hide(kCreateMark).Show(kBagBar);
}

}  // namespace orvo::testing::creation
