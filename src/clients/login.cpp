#include "clients/login.h"

#include "runtime/look.h"
#include "runtime/screen_actions.h"
#include "tasks/newchar/create_character.h"
#include "text/text.h"

namespace orvo::clients {

namespace {

using runtime::Key;
using runtime::Look;
using runtime::Slot;
using namespace std::chrono_literals;

// The bag bar shows in the game; the enter-game button on the screen before it.
constexpr Look kBagBar{{410, 697, 862, 796}, "包裹栏.bmp"};
constexpr Look kEnterOrBag{{410, 697, 862, 796}, "进入游戏.bmp|包裹栏.bmp"};
// The client's on-screen keypad: the account field is free when it is absent, the password
// field is active when it shows.
constexpr Look kKeypad{{74, 204, 941, 690}, "小键盘回车.bmp"};
constexpr Look kLoginConfirm{{394, 301, 624, 462}, "登录确定.bmp"};

// Account field: click it until the keypad is gone (or the game is already past the login).
// Returns false when the slot stopped.
bool FocusAccountField(Slot& s) {
  while (true) {
    if (s.Stopped()) return false;
    s.Click(861, 278);
    s.Pause();
    if (!s.Shown(kKeypad)) {
      s.Status("账号框");
      return true;
    }
    s.Pause();
    if (s.Shown(kEnterOrBag)) return true;
    s.Pause();
  }
}

// Password field: click it until the keypad shows (or the game is already past the login).
bool FocusPasswordField(Slot& s) {
  while (true) {
    if (s.Stopped()) return false;
    s.Click(882, 304);
    s.Pause();
    if (s.Shown(kKeypad)) {
      s.Status("密码框");
      return true;
    }
    s.Pause();
    if (s.Shown(kEnterOrBag)) return true;
    s.Pause();
  }
}

void TypePasswordAndSubmit(Slot& s, const std::string& password) {
  for (int i = 0; i < 20; ++i) {
    s.Press(Key::Back);
    s.Wait(10ms);
  }
  s.Type(password);
  s.Wait(50ms);
  s.Click(772, 375);
  s.Wait(50ms);
  s.Press(Key::Return);
  s.Pause();
}

void ConfirmLogin(Slot& s) {
  bool showing = s.Shown(kLoginConfirm);
  while (showing) {
    // A worker reached only through its mirror (a stop while the login was still starting
    // workers) would click a confirmation that never goes for ever.
    if (s.Stopped()) return;
    s.Click(514, 399);
    s.Pause();
    showing = s.Shown(kLoginConfirm);
    if (showing) s.Pause();
  }
}

void EnterGame(Slot& s) {
  s.DoubleClick(262, 363);
  s.Pause();
  s.Pause();
  runtime::ClickConfirmButtons(s);
  runtime::CloseGameMenus(s);
  runtime::ClosePopups(s);
  runtime::ClickConfirmButtons(s);
  s.Status("账号登录完毕");
}

}  // namespace

void LoginAccount(Slot& s, const std::string& account_line) {
  s.Reseed();
  s.Status("账号登录中");
  const std::vector<std::string> fields = text::Split(account_line, "=");
  const std::string account = fields.size() > 0 ? fields[0] : std::string();
  const std::string password = fields.size() > 1 ? fields[1] : std::string();

  // Both fields accept the enter-game screen as their way out, so the login is repeated from
  // the account field until that screen shows after the password.
  while (true) {
    if (s.Stopped()) return;
    if (!FocusAccountField(s)) return;
    runtime::TypeIntoAccountField(s, account);
    if (!FocusPasswordField(s)) return;
    TypePasswordAndSubmit(s, password);
    ConfirmLogin(s);
    s.Pause();
    if (s.Shown(kEnterOrBag)) break;
    s.Pause();
  }
  EnterGame(s);
}

void LoginSlot(Slot& s) {
  // A worker started after a stop (全部停止 pressed while the login was still starting workers)
  // has nothing to do.
  if (s.Stopped()) return;
  if (s.window() == 0) {
    s.Status(kNoWindowText);
    return;
  }
  if (s.Checked("选择框7")) {
    tasks::newchar::CreateCharacter(s);
    return;
  }
  if (!s.Shown(kBagBar)) {
    LoginAccount(s, s.Account());
    s.Wait(200ms);
  }
  s.Status("游戏已登录");
}

void LoginSlot(const runtime::Parts& parts, int slot) {
  const runtime::Slot now(parts, slot);
  runtime::Slot s = now.WithWindow(now.plugin().bound() ? now.window() : 0);
  LoginSlot(s);
}

}  // namespace orvo::clients
