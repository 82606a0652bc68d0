#include "tasks/newchar/phoenix_city.h"

#include <string>
#include <string_view>

namespace orvo::tasks::newchar {

namespace {

using namespace runtime;

// Where the quest dialogues show, and how loosely their pictures are matched.
constexpr Region kDialogues{100, 100, 1195, 679};
constexpr const char kLooseColours[] = "505050";

constexpr Look Dialogue(std::string_view pictures) {
  return {kDialogues, pictures, kLooseColours};
}

// Chapter 1
constexpr Look kLeaveVillage = Dialogue(R"(新区功能\\起号任务\\起号出村.bmp)");
constexpr Look kStaff = Dialogue(R"(新区功能\\起号任务\\起号出村棍子.bmp)");
// Chapter 2
constexpr Look kTraining = Dialogue(R"(新区功能\\起号任务\\凤凰城学艺.bmp)");
constexpr Look kPractiseHard = Dialogue(R"(新区功能\\起号任务\\起号出村苦练.bmp)");
// Chapter 3
constexpr Look kTrainingDone = Dialogue(R"(新区功能\\起号任务\\起号出村学艺.bmp)");
constexpr Look kMrWen = Dialogue(R"(新区功能\\起号任务\\起号出村文先生.bmp)");
constexpr Look kGoTogether = Dialogue(R"(新区功能\\起号任务\\起号出村同去.bmp)");
constexpr Look kFoxHunt = Dialogue(R"(新区功能\\起号任务\\起号出村猎狐.bmp)");
// Chapter 4
constexpr Look kMasterTaught = Dialogue(R"(新区功能\\起号任务\\起号出村猎狐教导.bmp)");
// Chapters 5 and 6
constexpr Look kCompanion = Dialogue(R"(新区功能\\起号任务\\起号出村猎狐同伴.bmp)");
constexpr Look kDiligence = Dialogue(R"(新区功能\\起号任务\\起号努力.bmp)");
// Chapter 7
constexpr Look kPoaching = Dialogue(R"(新区功能\\起号任务\\起号出村偷猎.bmp)");
constexpr Look kJustWhatIThought = Dialogue(R"(新区功能\\起号任务\\起号出村偷猎此意.bmp)");
constexpr Look kPoachingPraised = Dialogue(R"(新区功能\\起号任务\\起号出村偷猎过奖.bmp)");
// Chapter 8
constexpr Look kCelebrationIcon{
    {600, 0, 850, 120}, R"(新区功能\\起号任务\\开服狂欢新子.bmp)", kLooseColours};
constexpr Look kOneClick202{
    {595, 549, 825, 627}, R"(新区功能\\起号任务\\一键202.bmp)", kLooseColours};
// The path-finding dragonfly of the quest tracker.
constexpr Look kPathDragonfly = Dialogue(
    R"(新区功能\\起号任务\\蜻蜓\\起号寻路蜻蜓.bmp|新区功能\\起号任务\\蜻蜓\\起号寻路蜻蜓1.bmp|)"
    R"(新区功能\\起号任务\\蜻蜓\\家族寻路蜻蜓3.bmp)");

// The task tracker's current quest.
constexpr Point kTaskTracker{1034, 269};

// ---- The step tokens of this script ----

void P1(const Slot& s) {
  s.WaitBetween(100ms, 200ms);
}
void P2(const Slot& s) {
  s.WaitBetween(200ms, 800ms);
}
void P5(const Slot& s) {
  s.WaitBetween(500ms, 800ms);
}
void W1000(const Slot& s) {
  s.Wait(1s);
}

// S(a, x, b, y)
void StatusAt(const Slot& s, std::string_view x_label, const Found& at, std::string_view y_label) {
  s.Status(std::string(x_label) + std::to_string(at.x) + std::string(y_label) +
           std::to_string(at.y));
}

// M+(dx,dy) p5 C+(dx,dy): the move, a pause, then the click, all at the same point.
void MoveAndClick(const Slot& s, const Found& at, int dx = 0, int dy = 0) {
  s.MoveTo(at.x + dx, at.y + dy);
  P5(s);
  s.Click(at.x + dx, at.y + dy);
}

// K: the standard click of this script.
void K(const Slot& s, const Found& at) {
  P1(s);
  MoveAndClick(s, at);
  W1000(s);
  P5(s);
}

// K S t: clicks a dialogue's button when it shows; whether it showed.
bool Answer(const Slot& s, const Look& button, const std::string& status) {
  const Found at = s.Find(button);
  if (!at) return false;
  K(s, at);
  s.Status(status);
  return true;
}

// WD: two wheel steps down.
void WD(const Slot& s) {
  s.Wheel();
  P5(s);
  s.Wheel();
  P5(s);
}

// TB1: one click on the task tracker.
void TB1(const Slot& s) {
  s.MoveTo(kTaskTracker);
  P2(s);
  s.Click(kTaskTracker);
  P2(s);
}

// p1 S(a, x, b, y) w1000 M p5 C w1000 p5: a click that says where it clicks.
void ClickSayingWhere(const Slot& s, const Found& at, std::string_view x_label,
                      std::string_view y_label) {
  P1(s);
  StatusAt(s, x_label, at, y_label);
  W1000(s);
  MoveAndClick(s, at);
  W1000(s);
  P5(s);
}

// FLY t: flies along the tracked quest's path when the dragonfly shows; whether it showed.
bool Fly(const Slot& s, const std::string& status) {
  const Found dragonfly = s.Find(kPathDragonfly);
  if (!dragonfly) return false;
  ClickSayingWhere(s, dragonfly, "蜻蜓x=", "蜻蜓y=");
  s.Status(status);
  return true;
}

// The staff choice of chapters 1 and 6: the staff, then the answer 18, 113 pixels below it.
void ChooseStaff(const Slot& s, const Found& staff, const std::string& answered) {
  ClickSayingWhere(s, staff, "棍子x=", "棍子y=");
  s.Status("已经选择完棍子");
  MoveAndClick(s, staff, 18, 113);
  W1000(s);
  P5(s);
  s.Status(answered);
}

// How a chapter ended.
enum class Chapter { Done, Stopped };

// ---- The chapters ----

// Chapter 1, leaving the village.
Chapter LeaveVillage(Slot& s) {
  while (true) {
    if (s.Stopped()) return Chapter::Stopped;
    s.Status("进入凤凰城任务1逻辑");
    if (!Answer(s, kLeaveVillage, "已经点击完成任务：出村")) continue;  // 1a
    if (const Found staff = s.Find(kStaff)) {                           // 1b
      ChooseStaff(s, staff, "已经点击我定要创番事业");
      return Chapter::Done;
    }
  }
}

// Chapter 2, training.
Chapter Training(Slot& s) {
  while (true) {
    if (s.Stopped()) return Chapter::Stopped;
    s.Status("进入凤凰城任务2学艺逻辑");
    const Found training = s.Find(kTraining);  // 2a
    if (!training) continue;
    P1(s);
    MoveAndClick(s, training, 47, 147);
    W1000(s);
    P5(s);
    s.Status("已经点击完成愿学成万夫莫敌之勇");
    if (Answer(s, kPractiseHard, "已经点击，我一定刻苦练功")) return Chapter::Done;  // 2b
  }
}

// Chapter 3, the fox hunt; a stop at the pass head ends it.
void FoxHunt(Slot& s) {
  while (!s.Stopped()) {                                 // also 3e
    Answer(s, kTrainingDone, "已经点击完成任务：学艺");  // 3a
    if (Answer(s, kMrWen, "已经点击闻先生") &&           // 3b
        Answer(s, kGoTogether, "已经点击我与你同去")) {  // 3c
      W1000(s);
      return;
    }
    Answer(s, kFoxHunt, "已经点击接受任务：猎狐");  // 3d
  }
}

// Chapter 4, the fox-hunt report; a stop at the pass head ends it.
void FoxHuntReport(Slot& s) {
  while (!s.Stopped()) {
    Answer(s, kFoxHunt, "已经完成任务：猎狐");                           // 4a
    if (Answer(s, kMasterTaught, "已经完成任务：多亏师傅教导")) return;  // 4b
  }
}

// Chapter 5, the companion and diligence dialogues; a stop at the pass head ends it.
void CompanionAndDiligence(Slot& s) {
  while (!s.Stopped()) {
    if (!Answer(s, kCompanion, "已经任务：同伴")) continue;  // 5a
    W1000(s);
    WD(s);
    if (Answer(s, kDiligence, "已经点击徒儿一定努力练功决不懈怠")) {  // 5b
      W1000(s);
      WD(s);
      return;
    }
  }
}

// Chapter 6, the second staff choice, from its dragonfly flight until the cell reads the
// answer's status. A pass starts with the flight, so a stopped slot (a stop that ended chapter 3,
// 4 or 5) does not fly.
Chapter SecondStaff(Slot& s) {
  constexpr const char kAnswered[] = "已经点击过奖了";
  do {
    if (s.Stopped()) return Chapter::Stopped;
    Fly(s, "已经点击蜻蜓第4次找吕飞烟汇报");
    TB1(s);
    W1000(s);
    while (true) {
      if (s.Stopped()) return Chapter::Stopped;
      if (Answer(s, kCompanion, "已经任务：同伴")) {  // 6a
        W1000(s);
        WD(s);
      }
      s.Status("进入凤凰城棍子2逻辑");  // 6b
      if (const Found staff = s.Find(kStaff)) {
        ChooseStaff(s, staff, kAnswered);
        W1000(s);
        break;
      }
    }
  } while (s.Cell() != kAnswered);
  s.Status("30级咯，你看看到没到");
  return Chapter::Done;
}

// Chapter 7, poaching: a dialogue that does not show starts the pass again at 7a, except the
// second dragonfly flight's.
Chapter Poaching(Slot& s) {
  for (int i = 0; i < 3; ++i) {
    TB1(s);
    W1000(s);
  }
  while (true) {
    if (s.Stopped()) return Chapter::Stopped;
    if (!Answer(s, kPoaching, "已经任务：偷猎")) continue;  // 7a
    W1000(s);
    WD(s);
    if (!Answer(s, kJustWhatIThought, "已经任务：正有此意")) continue;  // 7b
    W1000(s);
    WD(s);
    TB1(s);
    W1000(s);
    if (!Fly(s, "已经点击蜻蜓第5次打豹子")) continue;  // 7c
    s.Wait(21s);
    TB1(s);
    W1000(s);
    if (Fly(s, "已经点击蜻蜓第6次交豹子任务")) s.Wait(21s);     // 7d
    if (!Answer(s, kPoaching, "已经完成任务：偷猎")) continue;  // 7e
    W1000(s);
    P5(s);
    if (!Answer(s, kPoachingPraised, "已经点击偷猎过奖了")) continue;  // 7f
    W1000(s);
    P5(s);
    return Chapter::Done;
  }
}

// Chapter 8, the server-opening event and its reward button.
Chapter ServerOpeningEvent(Slot& s) {
  s.Status("30级咯，即将进入一键202");
  while (true) {
    if (s.Stopped()) return Chapter::Stopped;
    const Found icon = s.Find(kCelebrationIcon);  // 8a
    if (!icon) continue;
    ClickSayingWhere(s, icon, "新x=", "新y=");
    s.Status("已经点击开服狂欢");
    P5(s);
    if (Answer(s, kOneClick202, "已经点击一键202")) {  // 8b
      P5(s);
      return Chapter::Done;
    }
  }
}

}  // namespace

void PhoenixCityTasks(Slot& s) {
  W1000(s);
  TB1(s);
  W1000(s);

  if (LeaveVillage(s) == Chapter::Stopped) return;
  W1000(s);
  TB1(s);
  W1000(s);
  W1000(s);
  for (int i = 0; i < 3; ++i) {
    TB1(s);
    W1000(s);
  }

  if (Training(s) == Chapter::Stopped) return;
  W1000(s);
  TB1(s);
  W1000(s);
  Fly(s, "已经点击蜻蜓飞第一次");

  FoxHunt(s);
  W1000(s);
  TB1(s);
  W1000(s);
  Fly(s, "已经点击蜻蜓飞第二次打猎狐");
  s.Wait(17s);
  TB1(s);
  s.Wait(3s);
  TB1(s);
  W1000(s);
  TB1(s);
  W1000(s);
  Fly(s, "已经点击蜻蜓第三次找吕思凌汇报");

  FoxHuntReport(s);
  TB1(s);
  W1000(s);
  TB1(s);
  W1000(s);

  CompanionAndDiligence(s);

  if (SecondStaff(s) == Chapter::Stopped) return;
  if (Poaching(s) == Chapter::Stopped) return;
  if (ServerOpeningEvent(s) == Chapter::Stopped) return;
  TB1(s);
  W1000(s);
}

}  // namespace orvo::tasks::newchar
