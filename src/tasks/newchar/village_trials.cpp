#include "tasks/newchar/village_trials.h"

#include <string>
#include <string_view>

#include "runtime/screen_actions.h"

namespace orvo::tasks::newchar {

namespace {

using namespace runtime;

// Where the quest dialogues show, and how loosely their pictures are matched.
constexpr Region kDialogues{100, 100, 1195, 679};
constexpr const char kLooseColours[] = "505050";

constexpr Look Dialogue(std::string_view pictures) {
  return {kDialogues, pictures, kLooseColours};
}

// Stage A, the jade-pendant quiz.
constexpr Look kQuiz = Dialogue(R"(新区功能\\起号任务\\起号玉佩告答题.bmp)");
constexpr Look kEightKinds = Dialogue(R"(新区功能\\起号任务\\起号玉佩告答题8重.bmp)");
constexpr Look kQingyuanVillage = Dialogue(R"(新区功能\\起号任务\\起号玉佩告答题清源村.bmp)");
constexpr Look kInnatelyGood = Dialogue(R"(新区功能\\起号任务\\起号玉佩告答题本善.bmp)");
constexpr Look kDoQuests = Dialogue(R"(新区功能\\起号任务\\起号玉佩告答题做任务.bmp)");
constexpr Look kPassed = Dialogue(R"(新区功能\\起号任务\\起号玉佩告答题通过.bmp)");
// Stages A and C, the civil and the martial exam.
constexpr Look kCivilExam = Dialogue(R"(新区功能\\起号任务\\起号玉佩告答题文考.bmp)");
constexpr Look kWhyThen = Dialogue(R"(新区功能\\起号任务\\起号玉佩告答题何以.bmp)");
constexpr Look kAcceptMartialExam = Dialogue(R"(新区功能\\起号任务\\起号武考接受任务.bmp)");
constexpr Look kMartialExamDone = Dialogue(R"(新区功能\\起号任务\\起号完成任务武考.bmp)");
constexpr Look kRoyalLine = Dialogue(R"(新区功能\\起号任务\\起号武考皇族.bmp)");
// Stage D, the monkey boxes.
constexpr Look kBox = Dialogue(R"(新区功能\\起号任务\\起号箱子.bmp)");
constexpr Look kRoyalBox = Dialogue(R"(新区功能\\起号任务\\起号箱子皇室.bmp)");
constexpr Look kRoyalFarewell = Dialogue(R"(新区功能\\起号任务\\起号箱子皇室告别.bmp)");
constexpr Look kLastAccept{
    {808, 518, 1058, 611}, R"(新区功能\\起号任务\\起号接受任务.bmp)", kLooseColours};
// The dragonfly's destination window, matched exactly.
constexpr Region kDestinations{199, 101, 1077, 659};
constexpr Look kPhoenixTab{kDestinations, R"(新区功能\\起号任务\\蜻蜓\\蜻蜓凤凰城.bmp)", "000000"};
constexpr Look kCapitalEntry{kDestinations, "蜻蜓王城白.bmp", "000000"};
constexpr Look kCoordinateTyped{kDestinations, "逗号坐标.bmp", "000000"};

// The task tracker's current quest, and where the mouse waits between destination searches.
constexpr Point kTaskTracker{1034, 269};
constexpr Point kParkBesideTheTabs{796, 409};
constexpr const char kPhoenixCityCoordinate[] = "395,397";

constexpr const char kFarewellClicked[] = "已经点击起号箱子皇室告别";
constexpr const char kLastAcceptClicked[] = "已经点击最后一个接受任务";

// ---- The step tokens of the trials ----

void P1(Slot& s) {
  s.WaitBetween(100ms, 200ms);
}
void P3(Slot& s) {
  s.WaitBetween(100ms, 300ms);
}
void P5(Slot& s) {
  s.WaitBetween(500ms, 800ms);
}

// TB1: one click on the task tracker.
void TB1(Slot& s) {
  s.MoveTo(kTaskTracker);
  s.WaitBetween(200ms, 800ms);
  s.Click(kTaskTracker);
  s.WaitBetween(200ms, 800ms);
}

// K: the standard answer click, p1 M C w3000 p1.
void K(Slot& s, const Found& at) {
  P1(s);
  s.MoveTo(at.x, at.y);
  s.Click(at.x, at.y);
  s.Wait(3s);
  P1(s);
}

// K S t: answers a dialogue when it shows; whether it showed.
bool Answer(Slot& s, const Look& button, const std::string& status) {
  const Found at = s.Find(button);
  if (!at) return false;
  K(s, at);
  s.Status(status);
  return true;
}

// The quiz's first answers click beside the picture: p1 M+(dx,dy) [p5] C+(dx,dy) wN p1 S t.
struct QuizAnswer {
  const Look& look;
  int dx, dy;
  bool pause_before_click;
  std::chrono::milliseconds wait;
  const char* status;
};

bool AnswerBeside(Slot& s, const QuizAnswer& answer) {
  const Found at = s.Find(answer.look);
  if (!at) return false;
  P1(s);
  s.MoveTo(at.x + answer.dx, at.y + answer.dy);
  if (answer.pause_before_click) P5(s);
  s.Click(at.x + answer.dx, at.y + answer.dy);
  s.Wait(answer.wait);
  P1(s);
  s.Status(answer.status);
  return true;
}

// ---- The stages ----

// Stage A: the quiz, from its first question again whenever an answer is missing (A1 aside).
void Quiz(Slot& s) {
  s.Status("进入答题测试阶段");
  s.Wait(1s);
  TB1(s);
  s.Wait(1s);
  TB1(s);
  while (!s.Stopped()) {
    if (const Found at = s.Find(kQuiz)) {  // A1
      P1(s);
      s.MoveTo(at.x + 55, at.y + 61);
      P5(s);
      s.Click(at.x + 55, at.y + 61);
      s.Wait(1s);
      P5(s);
      s.Status("已经点击玉佩答题");
    }
    if (!AnswerBeside(s, {kEightKinds, 33, 77, true, 1s, "已经点击8种"})) continue;            // A2
    if (!AnswerBeside(s, {kQingyuanVillage, 35, 39, true, 1s, "已经点击清源村"})) continue;    // A3
    if (!AnswerBeside(s, {kInnatelyGood, 43, 76, false, 3s, "已经点击人性本善良"})) continue;  // A4
    if (!AnswerBeside(s, {kDoQuests, 31, 40, false, 3s, "已经点击做任务.bmp"})) continue;      // A5
    if (!Answer(s, kPassed, "已经点击做任务.bmp")) continue;                                   // A6
    if (!Answer(s, kCivilExam, "已经点击文考")) continue;                                      // A7
    if (!Answer(s, kWhyThen, "已经点击告答题何以")) continue;                                  // A8
    if (Answer(s, kAcceptMartialExam, "已经点击武考接受任务")) return;                         // A9
  }
}

// Stage B: the character hunts wild dogs while the tracker is clicked now and then.
void WildDogs(Slot& s) {
  s.Status("打野狗中");
  ClosePopups(s);
  s.MoveTo(kTaskTracker);
  for (int i = 0; i < 3; ++i) {
    s.Wait(10s);
    TB1(s);
  }
  s.Wait(30s);
}

// Stage C: the martial exam; a missed step says so and starts it again, or ends it when the
// slot is stopped.
void MartialExam(Slot& s) {
  while (true) {
    // C1 to C4: a missing dialogue skips to C5.
    if (Answer(s, kCivilExam, "已经点击文考") &&              // C1
        Answer(s, kWhyThen, "已经玉佩告答题何以") &&          // C2
        Answer(s, kWhyThen, "已经点击答题何以")) {            // C3
      Answer(s, kAcceptMartialExam, "已经点击武考接受任务");  // C4
    }
    if (Answer(s, kMartialExamDone, "已经点击武考完成任务") &&        // C5
        Answer(s, kRoyalLine, "已经点击起号武考皇族") &&              // C6
        Answer(s, kAcceptMartialExam, "已经点击起号凭证接受任务")) {  // C7
      s.Wait(1500ms);
      s.Wait(5s);
      return;
    }
    s.Status("可能有广告挡住了最后一个接收任务哦");  // CF
    if (s.Stopped()) return;
  }
}

// D0: whether the operator ends the monkey boxes (a stop, or the next command).
bool BoxesEndedByOperator(Slot& s) {
  if (s.Stopped()) return true;
  if (s.Mirror() == "下一点") {
    s.Status("手动跳出打猴子箱子任务");
    return true;
  }
  return false;
}

void AwaitTheBoxes(Slot& s) {
  s.Status("等待打猴子箱子任务");
  s.Wait(60s);
  TB1(s);
  s.Wait(5s);
}

void LeaveTheBoxes(Slot& s) {
  s.Status("即将退出清源村猴子箱子任务循环");
  s.Wait(5s);
}

// Stage D of the trials: until the royal farewell has been clicked.
void MonkeyBoxes(Slot& s) {
  AwaitTheBoxes(s);
  while (!BoxesEndedByOperator(s)) {                               // D0
    if (Answer(s, kBox, "已经点击交出小箱子"))                     // D1
      Answer(s, kRoyalBox, "已经点击原来我真是皇室之后");          // D2
    if (Answer(s, kRoyalFarewell, kFarewellClicked)) s.Wait(10s);  // D3
    if (s.Cell() == kFarewellClicked) {                            // D4
      LeaveTheBoxes(s);
      return;
    }
  }
}

// Stage D of the test run: the farewell ends it at once; else the last accept-task button.
void MonkeyBoxesOfTheTest(Slot& s) {
  AwaitTheBoxes(s);
  while (!BoxesEndedByOperator(s)) {                    // D0
    Answer(s, kBox, "已经点击起号箱子");                // D1
    Answer(s, kRoyalBox, "已经点击起号箱子皇室");       // D2
    if (Answer(s, kRoyalFarewell, kFarewellClicked)) {  // D3
      s.Wait(10s);
      return;
    }
    if (const Found accept = s.Find(kLastAccept)) {  // D4
      P1(s);
      s.MoveTo(accept.x, accept.y);
      s.Click(accept.x, accept.y);
      s.Wait(3s);
      ClickConfirmButtons(s);
      s.Status(kLastAcceptClicked);
      s.Wait(5s);
    }
    if (s.Cell() == kLastAcceptClicked) {  // D5
      LeaveTheBoxes(s);
      return;
    }
  }
}

// Stage F's end: the dragonfly's destination window, then its dialogue: Phoenix City's tab, its
// coordinate, the confirmation. A stopped slot leaves the dialogue at the head of its next pass.
void FlyToPhoenixCity(Slot& s) {
  OpenDragonfly(s);
  while (!s.Stopped()) {
    s.Reseed();                     // 1
    while (!s.Find(kPhoenixTab)) {  // 2
      if (s.Stopped()) return;
      if (const Found capital = s.Find(kCapitalEntry)) s.Click(capital.x, capital.y + 37);
      P3(s);
      s.MoveTo(kParkBesideTheTabs);
      P3(s);
    }
    if (s.Find(kCoordinateTyped)) {  // 3
      s.Wait(200ms);
      ConfirmDragonfly(s);
      return;
    }
    if (const Found capital = s.Find(kCapitalEntry)) {  // 4
      s.Click(capital.x, capital.y + 210);
      P3(s);
      s.Type(kPhoenixCityCoordinate);
      s.Wait(1s);
    }
    P3(s);
  }
}

}  // namespace

void VillageTrials(Slot& s) {
  Quiz(s);
  WildDogs(s);
  MartialExam(s);
  MonkeyBoxes(s);
  s.Status("已退出清源村猴子箱子任务准备飞");  // F
  for (int i = 0; i < 4; ++i) {
    TB1(s);
    s.Wait(2s);
  }
  FlyToPhoenixCity(s);
}

void TrialsTest(Slot& s) {
  MartialExam(s);
  MonkeyBoxesOfTheTest(s);
  s.Status("已退出清源村猴子箱子任务准备飞");
  TB1(s);
  s.Wait(5s);
  TB1(s);
  FlyToPhoenixCity(s);
}

}  // namespace orvo::tasks::newchar
