// The scene fixture answers like the component would; every later script test relies on it.

#include "support/scene.h"

#include "runtime/search.h"
#include "runtime/wait.h"
#include "support/script_test.h"

namespace orvo::testing {
namespace {

using ::testing::ElementsAre;

class SceneTest : public ScriptTest {
 protected:
  std::string Find(const Region& r, const std::string& pictures, int direction = 0,
                   double similarity = 0.9) {
    return tables.Plugin(1).FindPicE(r.x1, r.y1, r.x2, r.y2, pictures, "000000", similarity,
                                     direction);
  }
  static constexpr Region kScreen{0, 0, 1279, 799};
};

TEST_F(SceneTest, FindsTheFirstTemplateOfTheListThatShows) {
  SceneOf(1).Add("b.bmp", 10, 10);
  SceneOf(1).Add("c.bmp", 5, 5);
  SceneOf(1).Add("a.bmp", 20, 20).Hidden();
  EXPECT_EQ(Find(kScreen, "a.bmp|b.bmp|c.bmp"), "1|10|10");  // list order, not screen order
  EXPECT_EQ(Find(kScreen, "a.bmp||c.bmp"), "2|5|5");         // the empty entry keeps its index
  EXPECT_EQ(Find(kScreen, "a.bmp"), "-1|-1|-1");
}

TEST_F(SceneTest, ATemplateCountsWhenItsTopLeftCornerLiesInTheRegion) {
  SceneOf(1).Add("a.bmp", 100, 50).Size(40, 20);
  EXPECT_EQ(Find({100, 50, 100, 50}, "a.bmp"), "0|100|50");  // corners included
  EXPECT_EQ(Find({0, 0, 99, 799}, "a.bmp"), "-1|-1|-1");
  EXPECT_EQ(Find({101, 0, 1279, 799}, "a.bmp"), "-1|-1|-1");  // the rest of it does not count
}

TEST_F(SceneTest, SeveralPlacesOfOneTemplateAreScannedInTheRequestedDirection) {
  for (auto [x, y] : {std::pair{10, 10}, {90, 10}, {10, 90}, {90, 90}})
    SceneOf(1).Add("a.bmp", x, y);
  EXPECT_EQ(Find(kScreen, "a.bmp", 0), "0|10|10");  // left to right, top to bottom
  EXPECT_EQ(Find(kScreen, "a.bmp", 1), "0|10|90");  // left to right, bottom to top
  EXPECT_EQ(Find(kScreen, "a.bmp", 2), "0|90|10");  // right to left, top to bottom
  EXPECT_EQ(Find(kScreen, "a.bmp", 3), "0|90|90");  // right to left, bottom to top
}

TEST_F(SceneTest, ASpriteWithAWeakMatchIsFoundOnlyAtLowerSimilarity) {
  SceneOf(1).Add("a.bmp", 10, 10).Match(0.85);
  EXPECT_EQ(Find(kScreen, "a.bmp", 0, 0.9), "-1|-1|-1");
  EXPECT_EQ(Find(kScreen, "a.bmp", 0, 0.8), "0|10|10");
}

TEST_F(SceneTest, ClicksKeysAndTextFireTheirRules) {
  Scene& s = SceneOf(1);
  s.AddButton("ok.bmp", 100, 100);
  s.Add("panel.bmp", 300, 300).Hidden();
  s.Add("menu.bmp", 200, 200).Hidden();
  s.OnKey(77).Show("panel.bmp");
  s.OnType("abc").Show("menu.bmp");
  plugin::PluginObject& p = tables.Plugin(1);
  p.MoveTo(99, 100);
  p.LeftClick();  // outside the button
  EXPECT_TRUE(s.Visible("ok.bmp"));
  p.MoveTo(139, 119);
  p.LeftClick();  // its last pixel
  EXPECT_FALSE(s.Visible("ok.bmp"));
  p.KeyPress(77);
  EXPECT_TRUE(s.Visible("panel.bmp"));
  p.SendString(1001, "abd");
  EXPECT_FALSE(s.Visible("menu.bmp"));
  p.SendString(1001, "abc");
  EXPECT_TRUE(s.Visible("menu.bmp"));
  EXPECT_THAT(trace.Lines(1), ElementsAre("move 99,100", "click 99,100", "move 139,119",
                                          "click 139,119", "key 77", "type abd", "type abc"));
}

TEST_F(SceneTest, DelayedEffectsHappenWhenGameTimeReachesThem) {
  Scene& s = SceneOf(1);
  s.Add("door.bmp", 10, 10);
  s.Add("room.bmp", 50, 50).Hidden();
  s.OnClick("door.bmp").Hide("door.bmp").After(300).Show("room.bmp");
  s.At(1000).Hide("room.bmp");
  tables.Plugin(1).MoveTo(15, 15);
  tables.Plugin(1).LeftClick();
  EXPECT_FALSE(s.Visible("door.bmp"));
  runtime::WaitMs(299);
  EXPECT_FALSE(s.Visible("room.bmp"));
  runtime::WaitMs(1);
  EXPECT_TRUE(s.Visible("room.bmp"));
  runtime::WaitMs(700);
  EXPECT_FALSE(s.Visible("room.bmp"));
}

TEST_F(SceneTest, NthRulesFireOnceOnTheirOccurrence) {
  Scene& s = SceneOf(1);
  int fired = 0;
  s.OnSearch("a.bmp").Nth(2).Do([&] { ++fired; });
  for (int i = 0; i < 4; ++i) Find(kScreen, "a.bmp");
  EXPECT_EQ(fired, 1);
}

TEST_F(SceneTest, TheTraceRecordsStatusWritesWithTheirGameTime) {
  AddRows(1);
  runtime::WaitMs(1234);
  form.SetStatus(0, "账号登录中");
  const auto statuses = trace.Of(Op::Status);
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0].at_ms, 1234);
  EXPECT_EQ(statuses[0].slot, 1);
  EXPECT_EQ(statuses[0].text, "账号登录中");
}

}  // namespace
}  // namespace orvo::testing
