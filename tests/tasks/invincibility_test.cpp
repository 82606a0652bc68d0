/*
 * Checks two loops: CastInvincibleSkills, which looks for two skill icons per pass until the slot
 * is stopped, and SummonInvincible, which goes on while an indicator shows. A pass of the first
 * goes from the afterimage icon and key 7, through a long wait, to the invincibility icon and key
 * 8, another long wait, and a closing 0. A missing icon drops its key, text and waits. The tests
 * place stops at chosen searches, keys or times to show which steps of a running pass still
 * happen.
 */
#include "tasks/combat/invincibility.h"

#include "support/script_test.h"

namespace orvo::tasks::combat {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Op;
using testing::Scene;
using testing::TraceEvent;

// The searches are compared as whole strings, so this list and the two below must match those of
// the routines exactly, order included.
constexpr char kAfterimageList[] =
    "孤光残影.bmp|孤光残影1.bmp|孤光残影2.bmp|孤光残影4.bmp|孤光残影5.bmp";
constexpr char kSkillList[] =
    "占无敌.bmp|占无敌1.bmp|占无敌2.bmp|无敌2.bmp|无敌3.bmp|占无敌alt.bmp|占无敌ctl.bmp";
// 无敌2.bmp is in the skill list too, so a scene that adds it satisfies both searches.
constexpr char kIndicatorList[] =
    "无敌.bmp|无敌1.bmp|无敌2.bmp|占无敌3.bmp|召唤小无敌.bmp|召唤小无敌1.bmp|召唤大无敌.bmp";

class InvincibilityTest : public testing::ScriptTest {
 protected:
  InvincibilityTest() {
    AddRows(2);
    BindWindows(2);
  }
  // The first event of a kind (and text, for statuses and searches) in slot 1's trace.
  TraceEvent First(Op op, const std::string& text = {}, int key = 0) {
    // An empty text and a key of 0 act as wildcards; the first event in trace order wins.
    for (const TraceEvent& e : trace.Of(op, 1))
      if ((text.empty() || e.text == text) && (key == 0 || e.key == key)) return e;
    // ADD_FAILURE does not leave the function, so a blank event is returned and the caller's time
    // checks run on its default values.
    ADD_FAILURE() << "no such event\n" << trace.Dump();
    return {};
  }
};

TEST_F(InvincibilityTest, WithNoIconsOnlyZeroIsPressedOncePerPassWithoutWaiting) {
  // The stop lands during the third pass, which still ends with its 0.
  SceneOf(1).OnSearch(kAfterimageList).Nth(3).Do([&] { StopSlot(1); });
  runtime::Slot s = SlotOf(1);
  CastInvincibleSkills(s);

  const std::string afterimage = std::string("find ") + kAfterimageList + " -> -1|-1|-1";
  const std::string skill = std::string("find ") + kSkillList + " -> -1|-1|-1";
  EXPECT_THAT(trace.Lines(1, {Op::Find, Op::KeyPress}),
              ElementsAre(afterimage, skill, "key 48", afterimage, skill, "key 48", afterimage,
                          skill, "key 48"));
  // Passes without icons take no time, which is why the stop hangs on a search: a stop set for a
  // later time would not be reached.
  EXPECT_EQ(Now(), 0);
  EXPECT_THAT(trace.Statuses(1), ElementsAre("停止"));
}

TEST_F(InvincibilityTest, BothIconsCastSevenThenEightWithTheirTextsAndLongWaits) {
  SceneOf(1).Add("孤光残影2.bmp", 300, 700);
  SceneOf(1).Add("占无敌ctl.bmp", 500, 700);
  // Falls into the 25 s wait after the second text. That wait still runs its full length and the 0
  // follows, as the last check shows.
  SceneOf(1).At(20000).Do([&] { StopSlot(1); });
  runtime::Slot s = SlotOf(1);
  CastInvincibleSkills(s);

  EXPECT_THAT(trace.Keys(1), ElementsAre(55, 56, 48));
  EXPECT_THAT(trace.Statuses(1), ElementsAre("释放孤光残影", "释放幻影迷踪", "停止"));
  const TraceEvent seven = First(Op::KeyPress, {}, 55);
  const TraceEvent afterimage_text = First(Op::Status, "释放孤光残影");
  const TraceEvent skill_search = First(Op::Find, kSkillList);
  const TraceEvent eight = First(Op::KeyPress, {}, 56);
  const TraceEvent skill_text = First(Op::Status, "释放幻影迷踪");
  const TraceEvent zero = First(Op::KeyPress, {}, 48);
  EXPECT_GE(afterimage_text.at_ms - seven.at_ms, 800);
  EXPECT_LE(afterimage_text.at_ms - seven.at_ms, 1400);
  EXPECT_EQ(skill_search.at_ms - afterimage_text.at_ms, 12000);
  EXPECT_GE(eight.at_ms - skill_search.at_ms, 800);
  EXPECT_LE(eight.at_ms - skill_search.at_ms, 1400);
  EXPECT_GE(skill_text.at_ms - eight.at_ms, 100);
  EXPECT_LE(skill_text.at_ms - eight.at_ms, 300);
  EXPECT_EQ(zero.at_ms - skill_text.at_ms, 25000);
}

TEST_F(InvincibilityTest, TextsAreNotWrittenOnceTheSlotIsStopped) {
  // Each case on a slot of its own; the stop lands at the end of the wait it falls into.
  struct Case {
    // The first text comes at 800 ms at the earliest, the second at 800 + 12000 + 800 + 100 =
    // 13700 ms. Stops at 500 and 13500 thus fall just before them.
    std::int64_t stop_after;
    std::vector<std::string> statuses;
  } cases[] = {
      {500, {"停止"}},                                    // before the afterimage text
      {13500, {"释放孤光残影", "停止"}},                  // before the invincibility text
      {30000, {"释放孤光残影", "释放幻影迷踪", "停止"}},  // after both
  };
  // Adds to the two rows of the fixture, giving slots 3 to 5, one for each case.
  AddRows(3);
  BindWindows(3);
  int slot = 3;
  for (const Case& c : cases) {
    Scene& scene = SceneOf(slot);
    scene.Add("孤光残影.bmp", 116, 667);
    scene.Add("占无敌.bmp", 1100, 780);
    // Earlier cases have moved the clock on, so the stop is set relative to the present time.
    scene.At(Now() + c.stop_after).Do([this, slot] { StopSlot(slot); });
    runtime::Slot s = SlotOf(slot);
    CastInvincibleSkills(s);
    EXPECT_EQ(trace.Statuses(slot), c.statuses) << "stop after " << c.stop_after;
    // A stop withholds the texts but not the keys: the pass under way still presses 7, 8 and 0.
    EXPECT_THAT(trace.Keys(slot), ElementsAre(55, 56, 48)) << "stop after " << c.stop_after;
    ++slot;
  }
}

TEST_F(InvincibilityTest, AStoppedSlotReturnsAtOnce) {
  StopSlot(1);
  runtime::Slot s = SlotOf(1);
  CastInvincibleSkills(s);
  // The stop is tested before the first pass, so not even a search is made; a stop during a pass
  // lets that pass finish.
  EXPECT_THAT(trace.Lines(1, {Op::Find, Op::KeyPress}), IsEmpty());
}

TEST_F(InvincibilityTest, SummonWithNoIndicatorPressesAOnce) {
  runtime::Slot s = SlotOf(1);
  SummonInvincible(s);
  EXPECT_THAT(trace.Keys(1), ElementsAre(65));
  EXPECT_THAT(trace.Searches(1), ElementsAre(kIndicatorList));
  EXPECT_GE(Now(), 100);
  EXPECT_LE(Now(), 300);
}

TEST_F(InvincibilityTest, SummonPressesAAndFiveWhileTheIndicatorShows) {
  SceneOf(1).Add("召唤大无敌.bmp", 600, 100);
  SceneOf(1).OnKey(53).Nth(2).Hide("召唤大无敌.bmp");
  runtime::Slot s = SlotOf(1);
  SummonInvincible(s);
  // One opening A, two pairs of A and 5, and a lone A at the end, since the second 5 has hidden
  // the indicator.
  EXPECT_THAT(trace.Keys(1), ElementsAre(65, 65, 53, 65, 53, 65));
  EXPECT_THAT(trace.Statuses(1), IsEmpty());
}

TEST_F(InvincibilityTest, SummonEndsAfterItsFiveWhenStopped) {
  SceneOf(1).Add("无敌.bmp", 432, 9);
  SceneOf(1).OnKey(53).Nth(3).Do([&] { StopSlot(1); });
  runtime::Slot s = SlotOf(1);
  SummonInvincible(s);
  // The stop on the third 5 ends the loop right there, without the lone A that follows when the
  // indicator disappears.
  EXPECT_THAT(trace.Keys(1), ElementsAre(65, 65, 53, 65, 53, 65, 53));
}

}  // namespace
}  // namespace orvo::tasks::combat
