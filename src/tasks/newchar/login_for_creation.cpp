#include "tasks/newchar/login_for_creation.h"

#include <vector>

#include "runtime/screen_actions.h"
#include "text/text.h"

namespace orvo::tasks::newchar {

namespace {

using namespace runtime;

// The login screen's on-screen keypad.
constexpr Look kKeypad{{74, 204, 941, 690}, "小键盘回车.bmp"};
// A login confirmation dialog.
constexpr Look kLoginConfirm{{394, 301, 624, 462}, "登录确定.bmp"};

constexpr const char kLoggingIn[] = "账号登录中";
constexpr const char kLoggedIn[] = "账号登录完毕";
constexpr const char kNoCreationScreen[] = "没有找到角色创建界面";

// The stages of the login, as labelled in its description.
enum class Stage {
  Top,
  Account,
  TypeAccount,
  Password,
  TypePassword,
  Confirm,
  Done,
  EnterExisting
};

// ENTER-EXISTING: enters the game with the character the account already has.
void EnterWithExistingCharacter(Slot& s) {
  s.DoubleClick(262, 363);  // the character in the list
  s.Pause();
  s.Pause();
  s.Pause();
  ClickConfirmButtons(s);
  CloseGameMenus(s);
  ClosePopups(s);
  ClickConfirmButtons(s);
}

}  // namespace

CreationLogin LoginForCreation(Slot& s, const std::string& account_line) {
  s.Status(kLoggingIn);
  const std::vector<std::string> fields = text::Split(account_line, "=");
  const std::string account = fields.size() > 0 ? fields[0] : std::string();
  const std::string password = fields.size() > 1 ? fields[1] : std::string();

  Stage stage = Stage::Top;
  while (true) {
    switch (stage) {
      case Stage::Top:
        if (s.Shown(kCreationScreen)) {
          stage = Stage::Done;
          break;
        }
        s.Status(kNoCreationScreen);
        if (s.Shown(kEnterOrBag)) {
          stage = Stage::EnterExisting;
          break;
        }
        s.Status(kLoggedIn);
        stage = Stage::Account;
        break;

      case Stage::Account:  // repeated until the account field is free of the keypad
        if (s.Stopped()) return CreationLogin::Stopped;
        s.Click(861, 278);  // the account field
        s.Pause();
        // The creation screen takes no account: the login is over.
        if (s.Shown(kCreationScreen)) {
          stage = Stage::Done;
          break;
        }
        s.Wait(3s);
        if (!s.Shown(kKeypad)) {
          s.Status("账号框");
          stage = Stage::TypeAccount;
          break;
        }
        s.Pause();
        break;

      case Stage::TypeAccount:
        runtime::TypeIntoAccountField(s, account);
        stage = Stage::Password;
        break;

      case Stage::Password:  // repeated until the keypad shows for the password
        if (s.Stopped()) return CreationLogin::Stopped;
        s.Click(882, 304);  // the password field
        s.Pause();
        if (s.Shown(kCreationScreen)) {  // no password into the creation screen either
          stage = Stage::Done;
          break;
        }
        s.Wait(3s);
        if (s.Shown(kKeypad)) {
          s.Status("密码框");
          stage = Stage::TypePassword;
          break;
        }
        s.Pause();
        if (s.Shown(kCreationScreen)) {
          stage = Stage::Done;
          break;
        }
        s.Status(kNoCreationScreen);
        if (s.Shown(kEnterOrBag)) stage = Stage::EnterExisting;
        break;

      case Stage::TypePassword:
        for (int i = 0; i < 20; ++i) {
          s.Press(Key::Back);
          s.Wait(10ms);
        }
        s.Type(password);
        s.Wait(50ms);
        s.Click(772, 375);  // the login button
        stage = s.Shown(kEnterOrBag) ? Stage::EnterExisting : Stage::Confirm;
        break;

      case Stage::Confirm:
        s.Wait(5s);
        s.Wait(50ms);
        s.Press(Key::Return);
        s.Pause();
        if (s.Shown(kLoginConfirm)) {
          s.Click(514, 399);
          s.Pause();
          if (s.Shown(kLoginConfirm)) s.Pause();
        }
        s.Pause();
        if (s.Shown(kCreationScreen)) {
          stage = Stage::Done;
          break;
        }
        s.Status(kNoCreationScreen);
        stage = s.Shown(kEnterOrBag) ? Stage::EnterExisting : Stage::Top;
        break;

      case Stage::Done:
        s.Status(kLoggedIn);
        return CreationLogin::CreationScreen;

      case Stage::EnterExisting:
        EnterWithExistingCharacter(s);
        return CreationLogin::EnteredExisting;
    }
  }
}

}  // namespace orvo::tasks::newchar
