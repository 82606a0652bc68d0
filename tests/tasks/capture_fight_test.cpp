#include "tasks/combat/capture_fight.h"

#include <thread>

#include "runtime/screen_actions.h"
#include "support/script_test.h"
#include "tasks/combat/invincibility.h"

namespace orvo::tasks::combat {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::Op;
using testing::Scene;

constexpr char kSkillList[] =
    "占无敌.bmp|占无敌1.bmp|占无敌2.bmp|无敌2.bmp|无敌3.bmp|占无敌alt.bmp|占无敌ctl.bmp";
constexpr char kGeneralList[] =
    "大将头像.bmp|大将.bmp|大将1.bmp|大将3.bmp|大将4.bmp|大将5.bmp|大将6.bmp|大将脑袋.bmp|"
    "大将脑袋1.bmp|大将脑袋2.bmp.|大将脑袋3.bmp|大将脑袋5.bmp";

class CaptureFightTest : public testing::ScriptTest {
 protected:
  CaptureFightTest() {
    AddRows(4);
    BindWindows(4);
  }
  void ReviveInPlace(bool on) { form.SetChecked("选择框4", on); }
  // Until that many threads sleep on the clock (support threads inside their first wait).
  void UntilSleeping(std::size_t threads) {
    while (clock.SleepingThreads() < threads) std::this_thread::yield();
  }
};

// --- CaptureTotem: the support threads ---

TEST_F(CaptureFightTest, SupportThreadsStartOnceOverThreeCalls) {
  ReviveInPlace(false);
  // The afterimage skill keeps the invincibility loop inside its long waits; the invincibility
  // skill is on cooldown, so every plain pass returns at once.
  SceneOf(1).Add("孤光残影.bmp", 300, 700);
  runtime::Slot s = SlotOf(1);
  CaptureWorker worker;
  for (int call = 0; call < 3; ++call) CaptureTotem(s, worker);

  EXPECT_TRUE(worker.support_started);
  EXPECT_EQ(tables.WorkerThreads.Count(), 2u);
  EXPECT_TRUE(tables.SupportThreads.Running(1, runtime::kReviveSupport));
  EXPECT_TRUE(tables.SupportThreads.Running(1, kInvincibilitySupport));
  EXPECT_THAT(trace.Statuses(1), ElementsAre("开始永久启动无敌线程"));
  UntilSleeping(2);
  EXPECT_THAT(trace.Keys(1), ElementsAre(55));  // the invincibility loop cast its first skill
  // Each of the worker's three passes looked once for the skill, and did nothing else.
  EXPECT_THAT(trace.Searches(1), Contains(kSkillList).Times(3));
  EXPECT_THAT(trace.Clicks(1), IsEmpty());
  EXPECT_EQ(Now(), 0);
}

TEST_F(CaptureFightTest, ASecondWorkerOfTheSlotStartsNoSecondPairOfSupportThreads) {
  ReviveInPlace(false);
  SceneOf(1).Add("孤光残影.bmp", 300, 700);
  runtime::Slot s = SlotOf(1);
  CaptureWorker first, second;
  CaptureTotem(s, first);
  CaptureTotem(s, second);  // a second press while the first pair still runs
  EXPECT_EQ(tables.WorkerThreads.Count(), 2u);
  EXPECT_TRUE(second.support_started);
  // The text is the worker's own, written at its first pass whatever the threads do.
  EXPECT_THAT(trace.Statuses(1), ElementsAre("开始永久启动无敌线程", "开始永久启动无敌线程"));
}

TEST_F(CaptureFightTest, TheStartTextIsWrittenEvenForAStoppedSlot) {
  StopSlot(1);
  runtime::Slot s = SlotOf(1);
  CaptureWorker worker;
  CaptureTotem(s, worker);
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止", "开始永久启动无敌线程"));
  for (const auto& handle : tables.WorkerThreads.Snapshot()) handle->WaitUntilFinished();
  // Both support threads ended at their first stop test, the invincibility loop without input.
  EXPECT_THAT(trace.Keys(1), IsEmpty());
}

// --- CaptureTotem: one pass ---

TEST_F(CaptureFightTest, PlainPassWithTheSkillOnCooldownReturnsAtOnce) {
  ReviveInPlace(false);
  SceneOf(1).Add("帮会原地.bmp", 500, 400);  // not even the revive button is looked at
  runtime::Slot s = SlotOf(1);
  CaptureWorker worker{.support_started = true};
  CaptureTotem(s, worker);
  EXPECT_THAT(trace.Lines(1), ElementsAre(std::string("find ") + kSkillList + " -> -1|-1|-1"));
  EXPECT_EQ(Now(), 0);
}

// A capture pass that ends at "占领中", through the totem button (A) or the guild list (B, C).
struct PassCase {
  const char* name;
  bool revive_in_place;
  bool totem_button;
  std::vector<runtime::Point> clicks;
  std::vector<runtime::Point> double_clicks;
  std::vector<int> keys;
};

class CapturePassTest : public CaptureFightTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(CapturePassTest, EndsWhenTheCapturingImageShows) {
  const PassCase& c = GetParam();
  ReviveInPlace(c.revive_in_place);
  Scene& scene = SceneOf(1);
  scene.Add("占无敌.bmp", 600, 700);  // the skill is ready (the plain variant's start)
  scene.Add("占领中.bmp", 500, 300).Hidden();
  if (c.totem_button) {
    scene.Add("双击图腾.bmp", 400, 200);
    scene.OnClickIn({400, 237, 400, 237}).Hide("双击图腾.bmp").Show("占领中.bmp");
  } else {
    scene.Add("帮会f名字.bmp", 300, 300).Size(40, 40).Hidden();
    scene.Add("图腾双击.bmp", 700, 500).Hidden();
    scene.OnKey(70).Show("帮会f名字.bmp");
    scene.OnDoubleClick("帮会f名字.bmp").Show("图腾双击.bmp");
    scene.OnClickIn({555, 243, 555, 243}).Hide("帮会f名字.bmp").Show("占领中.bmp");
  }
  runtime::Slot s = SlotOf(1);
  CaptureWorker worker{.support_started = true};
  CaptureTotem(s, worker);

  EXPECT_EQ(trace.Clicks(1), c.clicks) << trace.Dump();
  EXPECT_EQ(trace.DoubleClicks(1), c.double_clicks);
  EXPECT_EQ(trace.Keys(1), c.keys);
  EXPECT_THAT(trace.Statuses(1), ElementsAre("占领中"));
  EXPECT_EQ(trace.Searches(1).back(), "占领中.bmp");
}

INSTANTIATE_TEST_SUITE_P(
    BothVariants, CapturePassTest,
    ::testing::Values(
        // The summon presses A once: no indicator shows.
        PassCase{"ReviveInPlaceTotemButton", true, true, {{400, 237}}, {}, {65}},
        PassCase{"PlainTotemButton", false, true, {{400, 237}}, {}, {65}},
        PassCase{"ReviveInPlaceGuildList", true, false, {{555, 243}}, {{300, 326}}, {70, 65}},
        PassCase{"PlainGuildList", false, false, {{555, 243}}, {{300, 326}}, {70, 65}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureFightTest, TheRevivingVariantRevivesWhereThePlainOneEndsItsPass) {
  // A dead account (the revive button stays up) and no way to the totem.
  for (const bool revive_in_place : {true, false}) {
    SCOPED_TRACE(revive_in_place);
    const int slot = revive_in_place ? 1 : 2;
    ReviveInPlace(revive_in_place);
    Scene& scene = SceneOf(slot);
    scene.Add("占无敌.bmp", 600, 700);
    scene.Add("帮会原地1.bmp", 500, 400);
    const std::int64_t start = Now();
    scene.At(start + 20000).Do([this, slot] { StopSlot(slot); });
    runtime::Slot s = SlotOf(slot);
    CaptureWorker worker{.support_started = true};
    CaptureTotem(s, worker);
    const auto clicks = trace.Clicks(slot);
    if (revive_in_place) {
      // Start, then D and Z click it on every round until the stop.
      EXPECT_GT(clicks.size(), 3u);
      EXPECT_THAT(clicks, Each(runtime::Point{500, 400}));
      EXPECT_GE(Now() - start, 20000);
    } else {
      // Only the start clicks it; at D it leads to Z, and at Z it ends the pass.
      EXPECT_THAT(clicks, ElementsAre(runtime::Point{500, 400}));
      EXPECT_THAT(trace.Keys(slot), ElementsAre(70));
      EXPECT_LT(Now() - start, 20000);
    }
  }
}

TEST_F(CaptureFightTest, APassOfAStoppedSlotWritesNoCapturingText) {
  for (const bool revive_in_place : {true, false}) {
    SCOPED_TRACE(revive_in_place);
    const int slot = revive_in_place ? 1 : 2;
    ReviveInPlace(revive_in_place);
    Scene& scene = SceneOf(slot);
    scene.Add("占无敌.bmp", 600, 700);
    scene.Add("双击图腾.bmp", 400, 200);
    // The stop lands on the way to the totem button.
    scene.OnSearch("双击图腾.bmp").Do([this, slot] { StopSlot(slot); });
    runtime::Slot s = SlotOf(slot);
    CaptureWorker worker{.support_started = true};
    CaptureTotem(s, worker);
    EXPECT_THAT(trace.Statuses(slot), ElementsAre("停止"));
  }
}

// --- HitGeneral ---

struct GeneralCase {
  const char* name;
  bool revive_in_place;
  bool general_in_view;
  std::vector<int> keys_after_casting;  // after the invincibility loop has returned
};

class HitGeneralTest : public CaptureFightTest,
                       public ::testing::WithParamInterface<GeneralCase> {};

TEST_P(HitGeneralTest, CastsInPlaceUntilTheStopThenAttacksOnce) {
  const GeneralCase& c = GetParam();
  ReviveInPlace(c.revive_in_place);
  Scene& scene = SceneOf(1);
  scene.Add("孤光残影.bmp", 300, 700);  // the invincibility loop's passes take 12 s and more
  if (c.general_in_view) scene.Add("大将5.bmp", 640, 300);
  // The stop lands in the invincibility loop's first long wait.
  scene.At(10000).Do([&] { StopSlot(1); });
  runtime::Slot s = SlotOf(1);
  HitGeneral(s);

  // A, then one pass of the invincibility loop (7, 0).
  std::vector<int> keys{65, 55, 48};
  keys.insert(keys.end(), c.keys_after_casting.begin(), c.keys_after_casting.end());
  EXPECT_EQ(trace.Keys(1), keys) << trace.Dump();
  const std::vector<runtime::Point> general_clicks =
      c.general_in_view ? std::vector<runtime::Point>{{640, 300}} : std::vector<runtime::Point>{};
  EXPECT_EQ(trace.DoubleClicks(1), general_clicks);
  EXPECT_THAT(trace.Statuses(1), ElementsAre("释放孤光残影", "停止"));
  EXPECT_THAT(trace.Searches(1), Contains(kGeneralList));
}

INSTANTIATE_TEST_SUITE_P(BothVariants, HitGeneralTest,
                         ::testing::Values(GeneralCase{"ReviveInPlace", true, true, {50, 49, 65}},
                                           GeneralCase{"Plain", false, true, {50, 49, 65}},
                                           GeneralCase{"ReviveInPlaceNoGeneral", true, false, {}},
                                           GeneralCase{"PlainNoGeneral", false, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureFightTest, PlainAttackLooksForTheReviveButtonWhereTheRevivingOneRevives) {
  // After the stop the attack loop runs once: the plain one waits and looks for the revive
  // button before its stop test, the reviving one tests the stop first.
  for (const bool revive_in_place : {true, false}) {
    SCOPED_TRACE(revive_in_place);
    const int slot = revive_in_place ? 1 : 2;
    ReviveInPlace(revive_in_place);
    Scene& scene = SceneOf(slot);
    scene.Add("大将.bmp", 640, 300);
    StopSlot(slot);
    runtime::Slot s = SlotOf(slot);
    HitGeneral(s);
    const auto searches = trace.Searches(slot);
    ASSERT_FALSE(searches.empty());
    if (revive_in_place) {
      EXPECT_EQ(searches.back(), kGeneralList);
    } else {
      EXPECT_EQ(searches.back(), "帮会原地.bmp|帮会原地1.bmp");
    }
    EXPECT_THAT(trace.Keys(slot), ElementsAre(65, 50, 49, 65));
  }
}

}  // namespace
}  // namespace orvo::tasks::combat
