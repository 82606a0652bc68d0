#include "tasks/newchar/country_and_gender.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvo::tasks::newchar {

namespace {

using namespace runtime;

constexpr Region kCountryList{62, 516, 252, 693};
// Searches on the creation screen look from the bottom right.
constexpr int kFromBottomRight = 3;
constexpr const char kLooseColours[] = "505050";

constexpr Look kCountryBox{
    kCountryList,
    R"(新区功能\\起号任务\\国家\\起号国家框.bmp|新区功能\\起号任务\\国家\\起号国家框1.bmp)",
    kLooseColours, kDefaultSimilarity, kFromBottomRight};
constexpr Look kFinish{{324, 636, 685, 760},
                       R"(新区功能\\起号任务\\国家\\起号界面完成.bmp)",
                       kLooseColours,
                       kDefaultSimilarity,
                       kFromBottomRight};
constexpr Look kEnterNewCharacter{{324, 636, 685, 760},
                                  R"(新区功能\\起号任务\\国家\\进入游戏.bmp)",
                                  kLooseColours,
                                  kDefaultSimilarity,
                                  kFromBottomRight};
constexpr Look kFemale{{150, 441, 202, 497},
                       R"(新区功能\\一键创号\\选择女.bmp|新区功能\\一键创号\\选择女1.bmp|)"
                       R"(新区功能\\一键创号\\已选择女.bmp|新区功能\\一键创号\\已选择女1.bmp)",
                       kLooseColours,
                       kDefaultSimilarity,
                       kFromBottomRight};

// The button that opens the country list.
constexpr Point kCountryButton{219, 648};

// One step of the sequence that scrolls the country list and reopens it when the country's
// name is not in view.
enum class ScrollStep {
  Wheel,   // one wheel step down
  Status,  // the country's missing status
  Pause,   // 100–300 ms
  Wait1s,
  Wait2s,
  Pause600to800,  // 600–800 ms
};
using enum ScrollStep;
constexpr ScrollStep kOneStep[] = {Wheel, Status, Wait2s, Pause};
constexpr ScrollStep kTwoSteps[] = {Wheel, Pause, Wheel, Status, Wait2s, Pause};
constexpr ScrollStep kStatusFirst[] = {Status, Wheel, Pause, Wheel, Wait2s, Pause};
constexpr ScrollStep kTwoStepsLong[] = {Wheel, Pause, Wheel, Status, Wait2s, Wait1s, Pause600to800};
constexpr ScrollStep kTwoStepsWait[] = {Wheel, Pause, Wheel, Status, Wait2s, Wait1s};

// One country of 组合框6's list: its name in the list in blue (chosen) and in white (to click),
// its status texts, the waits at the head of each pass and how the list is scrolled to it.
struct Country {
  std::string_view name;
  std::string_view selected;
  std::string_view unselected;
  std::string_view found_status;
  std::string_view x_label, y_label;
  std::string_view missing_status;
  int head_waits;  // two-second waits at the head of each pass
  std::span<const ScrollStep> scroll;
};

constexpr Country kCountries[] = {
    {"楚国", R"(新区功能\\起号任务\\国家\\起号楚国蓝.bmp)",
     R"(新区功能\\起号任务\\国家\\起号楚国白.bmp)", "找到楚国蓝，准备点击完成",
     "楚字x=", "楚字y=", "没找到楚国白", 2, kOneStep},
    {"吴国", R"(新区功能\\起号任务\\国家\\起号吴国蓝.bmp)",
     R"(新区功能\\起号任务\\国家\\起号吴国白.bmp)", "找到吴国蓝，准备点击完成",
     "吴字x=", "吴字y=", "没找到吴国白", 2, kOneStep},
    {"魏国", R"(新区功能\\起号任务\\国家\\起号魏国蓝.bmp)",
     R"(新区功能\\起号任务\\国家\\起号魏国白.bmp)", "找到魏国蓝，准备点击完成",
     "魏字x=", "魏字y=", "没找到魏国白", 2, kOneStep},
    {"燕国", R"(新区功能\\起号任务\\国家\\起号燕国蓝.bmp)",
     R"(新区功能\\起号任务\\国家\\起号燕国白.bmp)", "找到燕国蓝，准备点击完成",
     "燕字x=", "燕字y=", "没找到燕国白", 2, kOneStep},
    {"齐国", R"(新区功能\\起号任务\\国家\\起号齐国蓝.bmp)",
     R"(新区功能\\起号任务\\国家\\起号齐国白.bmp)", "找到齐国蓝，准备点击完成",
     "齐字x=", "齐字y=", "没找到齐国白", 2, kTwoSteps},
    {"宋国", R"(新区功能\\起号任务\\国家\\起号宋国蓝.bmp)",
     R"(新区功能\\起号任务\\国家\\起号宋国白.bmp)", "找到宋国蓝，准备点击完成",
     "宋字x=", "宋字y=", "没找到宋国白", 2, kTwoSteps},
    {"周国", R"(新区功能\\起号任务\\国家\\起号周国蓝.bmp)",
     R"(新区功能\\起号任务\\国家\\起号周国白.bmp)", "找到周国蓝，准备点击完成",
     "周字x=", "周字y=", "没找到周国白", 0, kStatusFirst},
    {"唐国", R"(新区功能\\起号任务\\国家\\起号唐国蓝.bmp)",
     R"(新区功能\\起号任务\\国家\\起号唐国白.bmp)", "找到唐国蓝，准备点击完成",
     "唐字x=", "唐字y=", "没找到唐国白", 0, kTwoSteps},
    {"赵国", R"(新区功能\\起号任务\\国家\\起号赵国蓝.bmp)",
     R"(新区功能\\起号任务\\国家\\起号赵国白.bmp)", "找到赵国蓝，准备点击完成",
     "赵字x=", "赵字y=", "没找到赵国白", 0, kTwoStepsLong},
    {"汉国", R"(新区功能\\起号任务\\国家\\起号汉国蓝.bmp)",
     R"(新区功能\\起号任务\\国家\\起号汉国白.bmp)", "找到汉国蓝，准备点击完成",
     "汉字x=", "汉字y=", "没找到汉国白", 0, kTwoStepsWait},
};

const Country* CountryNamed(const std::string& name) {
  for (const Country& country : kCountries)
    if (name == country.name) return &country;
  return nullptr;
}

Look InCountryList(std::string_view pictures) {
  return {kCountryList, pictures, kLooseColours, kDefaultSimilarity, kFromBottomRight};
}

void OpenCountryList(const Slot& s) {
  s.MoveTo(kCountryButton);
  s.Wait(1s);
  s.Click(kCountryButton);
}

void ScrollAndReopen(const Slot& s, const Country& country) {
  for (const ScrollStep step : country.scroll) {
    switch (step) {
      case Wheel:
        s.Wheel();
        break;
      case Status:
        s.Status(std::string(country.missing_status));
        break;
      case Pause:
        s.Pause();
        break;
      case Wait1s:
        s.Wait(1s);
        break;
      case Wait2s:
        s.Wait(2s);
        break;
      case Pause600to800:
        s.WaitBetween(600ms, 800ms);
        break;
    }
  }
  OpenCountryList(s);
}

std::string StatusAt(std::string_view x_label, const Found& at, std::string_view y_label) {
  return std::string(x_label) + std::to_string(at.x) + std::string(y_label) + std::to_string(at.y);
}

// Clicks the country's name until the list shows it chosen; leaves at a stop.
void ChooseCountry(const Slot& s, const Country& country) {
  while (!s.Stopped()) {
    for (int i = 0; i < country.head_waits; ++i) s.Wait(2s);
    if (s.Shown(InCountryList(country.selected))) {
      s.Status(std::string(country.found_status));
      s.Wait(2s);
      return;
    }
    if (const Found name = s.Find(InCountryList(country.unselected))) {
      s.MoveTo(name.x, name.y);
      s.Wait(1s);
      s.Click(name.x, name.y);
      s.Status(StatusAt(country.x_label, name, country.y_label));
      s.Wait(2s);
      s.Pause();
    } else {
      ScrollAndReopen(s, country);
    }
    s.Pause();  // every pass, so that a list that never shows the name is not searched flat out
  }
}

// Clicks the finish button and then the enter-game button, if they show. The status after the
// finish click repeats its x label, as the game's script writes it.
void Finish(const Slot& s, std::string_view label) {
  const Found finish = s.Find(kFinish);
  if (!finish) return;
  s.ClickFound(finish);
  s.Pause();
  s.Status(StatusAt(label, finish, label));
  s.Wait(2s);
  if (const Found enter = s.Find(kEnterNewCharacter)) {
    s.ClickFound(enter);
    s.Pause();
  }
}

void FinishMale(const Slot& s) {
  s.Status("选择角色男完成");  // male is the screen's default: no icon is clicked
  Finish(s, "男完成x:");
}

void FinishFemale(const Slot& s) {
  const Found female = s.Find(kFemale);
  if (!female) {
    s.Status("没有找到选择女性的图标");
    return;
  }
  s.Pause();
  s.Pause();
  s.Click(female.x, female.y - 20);
  s.Pause();
  s.Status(StatusAt("女x:", female, "女y:"));
  s.Wait(2s);
  s.Status("选择角色女完成");
  Finish(s, "女完成x:");
}

}  // namespace

void ChooseCountryAndGender(Slot& s) {
  if (!s.Stopped()) {
    OpenCountryList(s);
    s.Wait(100ms);
    if (s.Shown(kCountryBox)) {
      if (const Country* country = CountryNamed(s.Text("组合框6"))) ChooseCountry(s, *country);
    }
  }
  s.Status("执行测试完毕");
  if (s.number() % 2 == 1) {
    FinishMale(s);
  } else {
    FinishFemale(s);
  }
}

}  // namespace orvo::tasks::newchar
