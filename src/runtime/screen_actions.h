#pragma once
// Screen actions shared by every task script: clicking the way a person would, clearing dialogs,
// opening the big map, the dragonfly (teleport item) and the daily-activity panel, and reviving.
// Each acts through the slot's plugin object, in the client area of the slot's game window.

#include <string>

#include "runtime/search.h"
#include "runtime/slot.h"

namespace orvo::runtime {

// Template lists. Names are relative to the picture path, joined by "|".
inline constexpr const char kConfirmList[] =
    "确定.bmp|确定1.bmp|确定2.bmp|确定3.bmp|确定4.bmp|确定5.bmp|参与抢购.bmp|使用.bmp|"
    "确定起号名字.bmp|技能激活确定.bmp";
// The empty entry after "叉号.bmp" belongs to the list: it keeps its index (9) and never matches,
// so the indexes of the names after it stay what the game's picture library expects.
inline constexpr const char kCloseList[] =
    "取消.bmp|取消1.bmp|取消2.bmp|取消4.bmp|取消3.bmp|关闭.bmp|关闭1.bmp|红叉号.bmp|叉号.bmp||"
    "红叉号1.bmp|叉号1.bmp|点关闭.bmp|叉号2.bmp|叉号3.bmp|叉号4.bmp|叉号5.bmp|叉号6.bmp|叉号7.bmp|"
    "叉号8.bmp|叉号9.bmp|叉号10.bmp|叉号11.bmp|叉号12.bmp|叉号13.bmp|叉号14.bmp|叉号15.bmp|"
    "叉号16.bmp|叉号17.bmp|叉号18.bmp|黑叉号1.bmp|黑叉号.bmp|叉号21.bmp|叉号22.bmp|叉号23.bmp";
// The close list and the ranked arena's map cross.
inline const std::string kLongCloseList = std::string(kCloseList) + "|叉号段位地图.bmp";
inline constexpr const char kReviveList[] =
    "fh.bmp|fh1.bmp|fh2.bmp|复活.bmp|原地康复中间绿.bmp|帮会原地1.bmp|帮会原地.bmp|"
    "原地康复中间.bmp|原地康复下面.bmp";

inline constexpr const char kBigMapShown[] = "地图显.bmp";
inline constexpr const char kDragonflyPanel[] = "a11.bmp";
inline constexpr const char kDragonflyItem[] = "蜻蜓.bmp|蜻蜓1.bmp";
inline constexpr const char kDragonflyConfirm[] = "蜻蜓确定.bmp|蜻蜓确定2.bmp";
inline constexpr const char kDailyActivitiesIcon[] =
    R"(日常活动\\日常活动.bmp|日常活动\\日常活动1.bmp)";

inline constexpr const char kNoDragonflyText[] = "这号没找到蜻蜓，执行不了下一步功能";
inline constexpr const char kDailyXText[] = "打出日常x";
inline constexpr const char kDailyYText[] = "打出日常y";

// Where the mouse is parked, away from every button.
inline constexpr int kNeutralX = 683, kNeutralY = 193;
inline constexpr int kKeyM = 77;

// Each action takes the slot object of the worker (or support thread) that runs it; the second
// form of every name is a SlotRoutine (s.StartSupport(kReviveSupport, ReviveUntilStopped)).
// Clicks are the slot's (s.Click: move, move again, click, with a random pause after each step).

// Parks the mouse at (683, 193).
void ClickNeutralSpot(Slot& s);
// Clicks every confirm button, one per pass, until a search finds none; a stopped slot ends
// after the pass it is in (its first pass still clicks).
void ClickConfirmButtons(Slot& s);
// Clicks every close or cancel button (2 pixels right of it, then parks the mouse) until none
// shows; a stopped slot ends after the pass it is in, as above.
void ClosePopups(Slot& s);
// Presses M until the big map (or some closable panel) shows; returns early when stopped.
void OpenBigMap(Slot& s);
// Right-clicks the dragonfly in the bag bar until its teleport panel shows, or the slot is
// stopped.
void OpenDragonfly(Slot& s);
// Confirms the teleport until its confirmation is gone.
void ConfirmDragonfly(Slot& s);
// Clicks one revive button, if one shows.
void ReviveIfDead(Slot& s);
// Revives for as long as the slot is not stopped (a support thread's routine).
void ReviveUntilStopped(Slot& s);
// Clears popups and clicks the daily-activity icon once it shows, or returns when stopped.
void OpenDailyActivities(Slot& s);

// The in-game menu's "角色选择" entry, where the menu shows it.
inline constexpr TextLook kGameMenuShown{{547, 260, 733, 360}, "角色选择", "ffc800-303030"};
// Closes the in-game menus: six Esc presses, then Esc again while the menu still shows (the
// login and the character creation both end with it).
void CloseGameMenus(Slot& s);
// Empties the focused account field (25 × Backspace and Delete) and types the account into it
// (the login and the character creation's login both fill it this way).
void TypeIntoAccountField(Slot& s, const std::string& account);

}  // namespace orvo::runtime
