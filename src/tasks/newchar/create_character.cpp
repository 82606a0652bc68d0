#include "tasks/newchar/create_character.h"

#include <string>

#include "runtime/screen_actions.h"
#include "tasks/newchar/country_and_gender.h"
#include "tasks/newchar/login_for_creation.h"

namespace orvo::tasks::newchar {

namespace {

using namespace runtime;

// The name field's label on the creation screen; the field is 20 pixels below it.
constexpr Look kNameLabel{{53, 231, 110, 255}, R"(新区功能\\一键创号\\起号名字.bmp)"};
constexpr int kNameFieldBelowLabel = 20;

// The process-wide prefix (behind the tables' lock: every start replaces it while other slots
// take copies for their names).
void ReadNamePrefix(const Slot& s) {
  s.parts().tables.SetNamePrefix(s.Text("编辑框28"));
}

// Waits until the creation screen shows; false when the slot was stopped first.
bool WaitForCreationScreen(const Slot& s) {
  while (true) {
    if (s.Stopped()) return false;
    if (s.Shown(kCreationScreen)) return true;
    s.Pause();
  }
}

// The label of the name field, once the creation screen shows it; a miss when stopped.
Found FindNameLabel(const Slot& s) {
  while (WaitForCreationScreen(s)) {
    s.Status("进入新输入功能逻辑");
    s.Wait(1s);
    if (const Found label = s.Find(kNameLabel)) return label;
  }
  return {};
}

// The character's name: the prefix as it stands now, then the slot number ("abc7").
std::string CharacterName(const Slot& s) {
  return s.parts().tables.NamePrefix() + std::to_string(s.number());
}

}  // namespace

void CreateCharacter(Slot& s) {
  if (LoginForCreation(s, s.Account()) != CreationLogin::CreationScreen) return;
  ReadNamePrefix(s);

  const Found label = FindNameLabel(s);
  if (!label) return;
  s.Status("点击输入框");
  s.Click(label.x, label.y + kNameFieldBelowLabel);
  s.Pause();
  s.Wait(1s);

  // The name is typed and confirmed once per bound game window; the screen is not looked at,
  // so a refused name is simply typed again.
  const auto attempts = s.parts().tables.SlotWindows.Count();
  for (std::size_t attempt = 1; attempt <= attempts; ++attempt) {
    if (attempt >= 2) s.Status("输入角色名称中");
    s.Type(CharacterName(s));
    s.Wait(1s);
    ClickConfirmButtons(s);
    s.Wait(100ms);
  }

  s.Wait(1s);
  ClickConfirmButtons(s);
  ChooseCountryAndGender(s);

  if (s.Shown(kEnterOrBag)) {
    s.DoubleClick(262, 363);  // the new character in the list
    s.Pause();
    return;
  }
  // The game was entered directly.
  s.Pause();
  s.Pause();
  ClickConfirmButtons(s);
  CloseGameMenus(s);
  ClosePopups(s);
  ClickConfirmButtons(s);
  s.Status("账号登录完毕");
}

}  // namespace orvo::tasks::newchar
