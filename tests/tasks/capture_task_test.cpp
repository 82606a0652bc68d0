#include "tasks/combat/capture_task.h"

#include <algorithm>
#include <thread>

#include "app/app_handlers.h"
#include "runtime/thread.h"
#include "support/script_test.h"
#include "tasks/secret_room_scene.h"

namespace orvo::tasks::combat {
namespace {

using runtime::Point;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::Op;
using testing::Scene;
using testing::Whereabouts;

class CaptureTaskTest : public testing::ScriptTest {
 protected:
  CaptureTaskTest() {
    AddRows(1);
    BindWindows(1);
    form.SetStatus(0, "开始运行");
    tables.SlotStatus.Set(0, "开始运行");  // as the start button marked it
    trace.Clear();
  }
  void Run(const std::string& route) {
    form.SetText("组合框3", route);
    runtime::Slot s = SlotOf(1);
    RunCaptureTask(s);
  }
  // The slot's status texts without those of the invincibility loop and the stop.
  std::vector<std::string> StepTexts() {
    std::vector<std::string> texts;
    for (const std::string& text : trace.Statuses(1))
      if (text != "释放孤光残影" && text != "停止") texts.push_back(text);
    return texts;
  }
};

TEST_F(CaptureTaskTest, AnyOtherTextPausesOnceAndSendsNothing) {
  for (const char* text : {"", "到图腾 ", "占领中", "出 密室", "到"}) {
    SCOPED_TRACE(text);
    const std::int64_t before = Now();
    Run(text);
    EXPECT_GE(Now() - before, 100);
    EXPECT_LE(Now() - before, 300);
    EXPECT_THAT(trace.Events(), IsEmpty());
    EXPECT_EQ(Cell(1), "开始运行");
  }
}

// The approach of "到图腾" and "到大将" from each place the account may stand.
struct ApproachCase {
  const char* name;
  const char* route;
  Whereabouts where;
  std::vector<Point> clicks;
  std::vector<std::string> texts;
  bool flies;
  bool enters;
};

class ApproachTest : public CaptureTaskTest, public ::testing::WithParamInterface<ApproachCase> {};

TEST_P(ApproachTest, ReachesTheSecretRoomAndTheDestination) {
  const ApproachCase& c = GetParam();
  Scene& scene = SceneOf(1);
  BuildSecretRoomWorld(scene, c.where);
  const bool to_general = std::string(c.route) == "到大将";
  if (to_general) {
    // The general's route casts the invincibility skills in place until the operator stops it.
    scene.Add("孤光残影.bmp", 300, 700);
    scene.At(30000).Do([&] { StopSlot(1); });
  }
  Run(c.route);

  EXPECT_EQ(trace.Clicks(1), c.clicks) << trace.Dump();
  EXPECT_EQ(StepTexts(), c.texts);
  const auto searches = trace.Searches(1);
  EXPECT_EQ(std::count(searches.begin(), searches.end(), "a11.bmp") > 0, c.flies);
  EXPECT_EQ(std::count(searches.begin(), searches.end(), "密室传送者头像.bmp") > 0, c.enters);
  if (to_general) {
    EXPECT_THAT(trace.RightClicks(1), ElementsAre(testing::kGeneralAt));
    EXPECT_GE(Now(), 30000);
  }
}

constexpr Point kRoom = testing::kSecretRoomAt, kCarpet = testing::kCarpetAt;
constexpr Point kUsher = testing::kBelowUsher, kPalace = testing::kPalacePoint;
constexpr Point kSpotOfSlot1{402, 362}, kToGeneral{737, 493};
constexpr Point kCarpetWalk{620, 444}, kCarpet2Walk{723, 581};

INSTANTIATE_TEST_SUITE_P(
    Routes, ApproachTest,
    ::testing::Values(
        // In the secret room: "到图腾" clicks where it saw it, "到大将" does not.
        ApproachCase{"TotemFromSecretRoom",
                     "到图腾",
                     Whereabouts::SecretRoom,
                     {kRoom, kSpotOfSlot1},
                     {},
                     false,
                     false},
        ApproachCase{"GeneralFromSecretRoom",
                     "到大将",
                     Whereabouts::SecretRoom,
                     {kToGeneral},
                     {},
                     false,
                     false},
        // On the palace carpet: both click it, then enter.
        ApproachCase{"TotemFromCarpet",
                     "到图腾",
                     Whereabouts::Carpet,
                     {kCarpet, kCarpetWalk, kUsher, kSpotOfSlot1},
                     {"进密室"},
                     false,
                     true},
        ApproachCase{"TotemFromCarpet2",
                     "到图腾",
                     Whereabouts::Carpet2,
                     {kCarpet, kCarpet2Walk, kUsher, kSpotOfSlot1},
                     {"进密室"},
                     false,
                     true},
        ApproachCase{"GeneralFromCarpet",
                     "到大将",
                     Whereabouts::Carpet,
                     {kCarpet, kCarpetWalk, kUsher, kToGeneral},
                     {"进密室"},
                     false,
                     true},
        ApproachCase{"GeneralFromCarpet2",
                     "到大将",
                     Whereabouts::Carpet2,
                     {kCarpet, kCarpet2Walk, kUsher, kToGeneral},
                     {"进密室"},
                     false,
                     true},
        // Nothing in view: fly, enter, go.
        ApproachCase{"TotemFromElsewhere",
                     "到图腾",
                     Whereabouts::Elsewhere,
                     {kPalace, kCarpetWalk, kUsher, kSpotOfSlot1},
                     {"飞密室", "进密室"},
                     true,
                     true},
        ApproachCase{"GeneralFromElsewhere",
                     "到大将",
                     Whereabouts::Elsewhere,
                     {kPalace, kCarpetWalk, kUsher, kToGeneral},
                     {"飞密室", "进密室"},
                     true,
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureTaskTest, LeavingTheSecretRoomRunsOnce) {
  SceneOf(1).Add("地图显.bmp", 1200, 40);
  Run("出密室");
  EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{152, 306}));
  EXPECT_THAT(trace.Statuses(1), ElementsAre("出密室中..."));
}

// The whole capture worker as the buttons run it, its support threads beside it.
class CaptureWorkerTest : public CaptureTaskTest {
 protected:
  CaptureWorkerTest() { app::RegisterHandlers(handlers); }

  // Until every running thread sleeps on the game clock (or has ended).
  void Settle() {
    while (clock.WaitingThreads() < static_cast<std::size_t>(runtime::RunningThreads()))
      std::this_thread::yield();
  }
  // Moves game time on in small steps, letting the threads act, until `done` or `limit_ms`.
  template <typename Done>
  bool RunUntil(Done done, std::int64_t limit_ms) {
    const std::int64_t end = Now() + limit_ms;
    Settle();
    while (!done()) {
      if (Now() >= end) return false;
      clock.Advance(20);
      Settle();
    }
    return true;
  }
};

TEST_F(CaptureWorkerTest, TheStopDuringTheCaptureEndsTheWorkerAndBothSupportThreads) {
  Scene& scene = SceneOf(1);
  scene.Add("占无敌.bmp", 600, 700);
  scene.Add("孤光残影.bmp", 300, 700);
  scene.Add("双击图腾.bmp", 400, 200);
  scene.Add("占领中.bmp", 500, 300).Hidden();
  scene.OnClickIn({400, 237, 400, 237}).Hide("双击图腾.bmp").Show("占领中.bmp");
  form.SetText("组合框3", "占领");

  handlers.Click("枪王");
  ASSERT_EQ(tables.SecondaryThreads.Count(), 1u);
  const runtime::ThreadHandlePtr worker = tables.SecondaryThreads.At(0);
  const auto wrote = [&](const std::string& text) {
    const auto statuses = trace.Statuses(1);
    return std::find(statuses.begin(), statuses.end(), text) != statuses.end();
  };
  ASSERT_TRUE(RunUntil([&] { return wrote("占领中"); }, 60000)) << trace.Dump();
  // The invincibility loop is inside its longest wait.
  ASSERT_TRUE(RunUntil([&] { return wrote("释放幻影迷踪"); }, 60000));
  const std::vector<runtime::ThreadHandlePtr> support = tables.WorkerThreads.Snapshot();
  ASSERT_EQ(support.size(), 2u);

  const std::size_t before_stop = trace.Statuses(1).size();
  const std::int64_t stop_at = Now();
  handlers.Click("全部停止");
  // A capture pass, or the invincibility loop's longest pass, at the most.
  const auto all_ended = [&] {
    return worker->finished() && support[0]->finished() && support[1]->finished();
  };
  ASSERT_TRUE(RunUntil(all_ended, 28000)) << trace.Dump();
  EXPECT_LE(Now() - stop_at, 28000);

  const auto statuses = trace.Statuses(1);
  EXPECT_THAT(
      std::vector<std::string>(statuses.begin() + static_cast<long>(before_stop), statuses.end()),
      ElementsAre("停止"));
  EXPECT_THAT(statuses, Contains("开始永久启动无敌线程").Times(1));
  EXPECT_EQ(Cell(1), "停止");
  EXPECT_TRUE(runtime::WaitUntilNoThreadsRun(10000));  // the stop thread too
}

}  // namespace
}  // namespace orvo::tasks::combat
