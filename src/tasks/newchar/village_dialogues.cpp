#include "tasks/newchar/village_dialogues.h"

#include <chrono>
#include <string>
#include <string_view>

#include "runtime/screen_actions.h"

namespace orvo::tasks::newchar {

namespace {

using namespace runtime;

constexpr Region kDialogues{100, 100, 1195, 679};

constexpr Look Dialogue(std::string_view pictures) {
  return {kDialogues, pictures, "505050"};
}

constexpr Look kPainterDone = Dialogue(R"(新区功能\\起号任务\\起号画师任务.bmp)");
constexpr Look kPainterDrawing = Dialogue(R"(新区功能\\起号任务\\起号画师任务画图.bmp)");
constexpr Look kWhichCharacter = Dialogue(R"(新区功能\\起号任务\\起号画师任务什么字.bmp)");
constexpr Look kHeavenlyBook = Dialogue(R"(新区功能\\起号任务\\起号天书.bmp)");
constexpr Look kJadePendant = Dialogue(R"(新区功能\\起号任务\\起号天书玉佩.bmp)");
constexpr Look kLearnToRead = Dialogue(R"(新区功能\\起号任务\\起号天书识字.bmp)");
constexpr Look kOnMyWay = Dialogue(R"(新区功能\\起号任务\\起号天书我这便去.bmp)");
constexpr Look kReadingMaster = Dialogue(R"(新区功能\\起号任务\\起号识字师傅.bmp)");
constexpr Look kReadingDone = Dialogue(R"(新区功能\\起号任务\\起号识字识字.bmp)");
constexpr Look kPendantTellsMe = Dialogue(R"(新区功能\\起号任务\\起号玉佩告诉我.bmp)");
constexpr Look kPendantsRiddle = Dialogue(R"(新区功能\\起号任务\\起号玉佩告疑难.bmp)");

constexpr Point kTaskTracker{1034, 269};
constexpr const char kRiddleAnswered[] = "已经点击玉佩告疑难";

// ---- The step tokens of the loop ----

void P1(Slot& s) {
  s.WaitBetween(100ms, 200ms);
}
void P2(Slot& s) {
  s.WaitBetween(200ms, 800ms);
}
void P5(Slot& s) {
  s.WaitBetween(500ms, 800ms);
}

// TB2: a double click on the task tracker.
void TB2(Slot& s) {
  s.MoveTo(kTaskTracker);
  P2(s);
  s.Click(kTaskTracker);
  P2(s);
  s.Click(kTaskTracker);
  P2(s);
}

// One pass: whether it answered anything (the clicked flag, F).
struct Pass {
  bool answered = false;
};

// The usual answer: p1 M+(dx,dy) p5 p5 C+(dx,dy) wN p1 S t.
void ClickAndSay(Slot& s, const Found& at, std::chrono::milliseconds wait, const std::string& t,
                 int dx = 0, int dy = 0) {
  P1(s);
  s.MoveTo(at.x + dx, at.y + dy);
  P5(s);
  P5(s);
  s.Click(at.x + dx, at.y + dy);
  s.Wait(wait);
  P1(s);
  s.Status(t);
}

// p1 p5 F p5: the tail of an answer that completes a dialogue.
void Answered(Slot& s, Pass& pass) {
  P1(s);
  P5(s);
  pass.answered = true;
  P5(s);
}

// An answer of the usual shape that completes its dialogue; whether it showed.
bool Complete(Slot& s, Pass& pass, const Look& look, const std::string& status) {
  const Found at = s.Find(look);
  if (!at) return false;
  ClickAndSay(s, at, 3s, status);
  Answered(s, pass);
  return true;
}

// 3 and 5: "what character?"
bool WhichCharacter(Slot& s, Pass& pass) {
  const Found at = s.Find(kWhichCharacter);
  if (!at) return false;
  P1(s);
  s.MoveTo(at.x, at.y);
  P5(s);
  s.Click(at.x, at.y);
  P5(s);
  s.Wait(3s);
  P1(s);
  s.Status("已经点击什么字");
  P1(s);
  Answered(s, pass);
  return true;
}

// 14 and 17: the pendant tells what it means.
bool PendantTellsMe(Slot& s, Pass& pass) {
  const Found at = s.Find(kPendantTellsMe);
  if (!at) return false;
  ClickAndSay(s, at, 3s, "已经玉佩告诉我意思");
  P1(s);
  pass.answered = true;
  return true;
}

// The answer steps of one pass, 1 to 18.
void AnswerSteps(Slot& s, Pass& pass) {
  if (const Found at = s.Find(kPainterDone)) {  // 1
    s.Status("找到完成任务画师");
    P1(s);
    s.MoveTo(at.x, at.y);
    P5(s);
    s.Click(at.x, at.y);
    P5(s);
    s.Wait(3s);
    P1(s);
    s.Status("已经点击完成任务：画师");
    P1(s);
    P1(s);
    P2(s);
    P5(s);
    pass.answered = true;
    P5(s);
  }
  if (const Found at = s.Find(kPainterDrawing)) {  // 2
    s.Status("找到画图");
    P1(s);
    P1(s);
    s.MoveTo(at.x, at.y);
    P5(s);
    s.Click(at.x, at.y);
    s.Wait(3s);
    P1(s);
    s.Status("已经点击图有没有帮我画啊");
    P1(s);
    P1(s);
    WhichCharacter(s, pass);  // 3
  }
  if (const Found at = s.Find(kHeavenlyBook)) {  // 4
    P1(s);
    P5(s);
    s.MoveTo(at.x, at.y);
    P5(s);
    P5(s);
    s.Click(at.x, at.y);
    s.Wait(3s);
    P1(s);
    s.Status("已经点击天书1");
    P1(s);
    P1(s);
    WhichCharacter(s, pass);  // 5
  }
  Complete(s, pass, kHeavenlyBook, "已经点击天书2");  // 6
  Complete(s, pass, kJadePendant, "已经点击玉佩");    // 7
  if (const Found at = s.Find(kLearnToRead)) {        // 8
    ClickAndSay(s, at, 1s, "已经点击我要学习识字，自己读懂他");
    P1(s);
    if (const Found go = s.Find(kOnMyWay)) {  // 9
      ClickAndSay(s, go, 1s, "已经点击我这便去");
      P1(s);
      s.Wait(5s);
      P5(s);
      pass.answered = true;
      P5(s);
    }
  }
  if (const Found at = s.Find(kLearnToRead)) {  // 10
    ClickAndSay(s, at, 3s, "已经点识字", 10, 2);
    Answered(s, pass);
  }
  Complete(s, pass, kReadingMaster, "已经点击识字师傅");      // 11
  Complete(s, pass, kReadingDone, "已经点击完成任务：识字");  // 12
  if (Complete(s, pass, kOnMyWay, "已经点击求教我这便去")) {  // 13
    ClosePopups(s);
    P5(s);
  }
  PendantTellsMe(s, pass);                      // 14
  if (const Found at = s.Find(kJadePendant)) {  // 15
    ClickAndSay(s, at, 3s, "已经点击玉佩");
    P1(s);
    if (const Found tells = s.Find(kPendantTellsMe)) {  // 16
      ClickAndSay(s, tells, 3s, "已经玉佩告诉我意思");
      P1(s);
      Complete(s, pass, kPendantsRiddle, kRiddleAnswered);
    }
    PendantTellsMe(s, pass);  // 17
  }
  if (const Found at = s.Find(kPendantsRiddle)) {  // 18
    P1(s);
    s.MoveTo(at.x, at.y);
    P5(s);
    s.Click(at.x, at.y);
    s.Wait(3s);
    P1(s);
    s.Status(kRiddleAnswered);
    P5(s);
    pass.answered = true;
    P5(s);
    P1(s);
  }
}

}  // namespace

VillageDialoguesEnd VillageDialogues(Slot& s) {
  int count = 0;
  const auto leave = [&] {
    s.Status("跳出来清源村任务循环咯");
    s.Wait(3s);
    return VillageDialoguesEnd::Left;
  };
  while (true) {
    // Pass head.
    Pass pass;
    if (s.Mirror() == "下一点") {
      s.Wait(1s);
      s.Status("跳到下一个任务");
      return leave();
    }
    if (s.Stopped()) return VillageDialoguesEnd::EndScript;
    s.Status("准备进行画师任务" + std::to_string(count) + "次");
    s.Wait(1s);

    AnswerSteps(s, pass);

    // Pass tail: the tracker when nothing was answered, and again on odd counts.
    if (!pass.answered) {
      s.Status("进入真逻辑准备点击任务框");
      s.Wait(2s);
      TB2(s);
      ++count;
    }
    if (count % 2 == 1) {
      s.Status("进入磨逻辑准备点击任务框");
      s.Wait(2s);
      TB2(s);
    }
    if (s.Cell() == kRiddleAnswered) {
      s.Status("即将退出任务循环");
      s.Wait(5s);
      return leave();
    }
    if (s.Stopped()) {
      s.Wait(1s);
      return leave();
    }
    if (s.Mirror() == "下一点") {
      s.Status("跳到下一个任务");
      return leave();
    }
    ++count;
  }
}

}  // namespace orvo::tasks::newchar
