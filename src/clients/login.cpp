#include "clients/login.h"

#include "app/context.h"
#include "plugin/plugin_object.h"
#include "runtime/pause.h"
#include "runtime/screen_actions.h"
#include "runtime/stop_protocol.h"
#include "runtime/wait.h"
#include "tasks/newchar/create_character.h"
#include "text/text.h"

namespace orvo::clients {

namespace {

using runtime::RandomPause;
using runtime::WaitMs;

struct SearchArea {
  int x1, y1, x2, y2;
  const char* pictures;
};
// The bag bar shows in the game; the enter-game button on the screen before it.
constexpr SearchArea kBagBar{410, 697, 862, 796, "包裹栏.bmp"};
constexpr SearchArea kEnterOrBag{410, 697, 862, 796, "进入游戏.bmp|包裹栏.bmp"};
// The client's on-screen keypad: the account field is free when it is absent, the password
// field is active when it shows.
constexpr SearchArea kKeypad{74, 204, 941, 690, "小键盘回车.bmp"};
constexpr SearchArea kLoginConfirm{394, 301, 624, 462, "登录确定.bmp"};

constexpr int kVkBack = 8, kVkReturn = 13, kVkEscape = 27, kVkDelete = 46;

bool Shows(int slot, const SearchArea& area) {
  return plugin::ParseFindResult(app::Ctx().tables.Plugin(slot).FindPicE(
                                     area.x1, area.y1, area.x2, area.y2, area.pictures,
                                     "000000", 0.9, 0))
      .found();
}

using runtime::IsStopped;
using runtime::WriteStatusUnlessStopped;

// Account field: click it until the keypad is gone (or the game is already past the login).
// Returns false when the slot stopped.
bool FocusAccountField(int slot) {
  while (true) {
    if (IsStopped(slot)) return false;
    runtime::ClickAt(slot, 861, 278);
    RandomPause();
    if (!Shows(slot, kKeypad)) {
      WriteStatusUnlessStopped(slot, "账号框");
      return true;
    }
    RandomPause();
    if (Shows(slot, kEnterOrBag)) return true;
    RandomPause();
  }
}

// Password field: click it until the keypad shows (or the game is already past the login).
bool FocusPasswordField(int slot) {
  while (true) {
    if (IsStopped(slot)) return false;
    runtime::ClickAt(slot, 882, 304);
    RandomPause();
    if (Shows(slot, kKeypad)) {
      WriteStatusUnlessStopped(slot, "密码框");
      return true;
    }
    RandomPause();
    if (Shows(slot, kEnterOrBag)) return true;
    RandomPause();
  }
}

void TypeAccount(int slot, plugin::WindowHandle window, const std::string& account) {
  plugin::PluginObject& plugin = app::Ctx().tables.Plugin(slot);
  for (int i = 0; i < 25; ++i) {
    plugin.KeyPress(kVkBack);
    WaitMs(10);
    plugin.KeyPress(kVkDelete);
  }
  RandomPause();
  plugin.SendString(window, account);
  WaitMs(50);
}

void TypePasswordAndSubmit(int slot, plugin::WindowHandle window, const std::string& password) {
  plugin::PluginObject& plugin = app::Ctx().tables.Plugin(slot);
  for (int i = 0; i < 20; ++i) {
    plugin.KeyPress(kVkBack);
    WaitMs(10);
  }
  plugin.SendString(window, password);
  WaitMs(50);
  runtime::ClickAt(slot, 772, 375);
  WaitMs(50);
  plugin.KeyPress(kVkReturn);
  RandomPause();
}

void ConfirmLogin(int slot) {
  bool showing = Shows(slot, kLoginConfirm);
  while (showing) {
    runtime::ClickAt(slot, 514, 399);
    RandomPause();
    showing = Shows(slot, kLoginConfirm);
    if (showing) RandomPause();
  }
}

void EnterGame(int slot) {
  runtime::DoubleClickAt(slot, 262, 363);
  RandomPause();
  RandomPause();
  runtime::ClickConfirmButtons(slot);
  CloseGameMenus(slot);
  runtime::ClosePopups(slot);
  runtime::ClickConfirmButtons(slot);
  WriteStatusUnlessStopped(slot, "账号登录完毕");
}

}  // namespace

void LoginAccount(int slot, plugin::WindowHandle window, const std::string& account_line) {
  runtime::Reseed();
  WriteStatusUnlessStopped(slot, "账号登录中");
  const std::vector<std::string> fields = text::Split(account_line, "=");
  const std::string account = fields.size() > 0 ? fields[0] : std::string();
  const std::string password = fields.size() > 1 ? fields[1] : std::string();

  // Both fields accept the enter-game screen as their way out, so the login is repeated from
  // the account field until that screen shows after the password.
  while (true) {
    if (IsStopped(slot)) return;
    if (!FocusAccountField(slot)) return;
    TypeAccount(slot, window, account);
    if (!FocusPasswordField(slot)) return;
    TypePasswordAndSubmit(slot, window, password);
    ConfirmLogin(slot);
    RandomPause();
    if (Shows(slot, kEnterOrBag)) break;
    RandomPause();
  }
  EnterGame(slot);
}

void CloseGameMenus(int slot) {
  plugin::PluginObject& plugin = app::Ctx().tables.Plugin(slot);
  for (int i = 0; i < 6; ++i) {
    plugin.KeyPress(kVkEscape);
    RandomPause();
  }
  while (plugin::ParseFindResult(
             plugin.FindStrE(547, 260, 733, 360, "角色选择", "ffc800-303030", 0.9))
             .found()) {
    plugin.KeyPress(kVkEscape);
    RandomPause();
  }
}

void LoginSlot(int slot, plugin::WindowHandle window) {
  app::Context& ctx = app::Ctx();
  // A worker started after a stop (全部停止 pressed while the login was still starting workers)
  // has nothing to do.
  if (IsStopped(slot)) return;
  if (window == 0) {
    WriteStatusUnlessStopped(slot, kNoWindowText);
    return;
  }
  if (ctx.form.Checked("选择框7")) {
    runtime::Slot s = runtime::Slot(ctx, slot).WithWindow(window);
    tasks::newchar::CreateCharacter(s);
    return;
  }
  if (!Shows(slot, kBagBar)) {
    LoginAccount(slot, window,
                 ctx.tables.SlotAccounts.At(static_cast<std::size_t>(slot - 1)).value_or(""));
    WaitMs(200);
  }
  WriteStatusUnlessStopped(slot, "游戏已登录");
}

void LoginSlot(int slot) {
  app::SlotTables& tables = app::Ctx().tables;
  LoginSlot(slot, tables.Plugin(slot).bound() ? tables.Window(slot) : 0);
}

}  // namespace orvo::clients
