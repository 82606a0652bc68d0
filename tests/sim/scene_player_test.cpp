#include <gtest/gtest.h>

#include "sim/scene_loader.h"
#include "sim/scene_player.h"

namespace orvo::sim {
namespace {

using Kind = platform::InputEvent::Kind;

constexpr const char* kScene = R"({
  "size": [200, 100],
  "start": "idle",
  "sprites": {
    "button": {"picture": "b.bmp", "at": [50, 40]},
    "popup": {"picture": "p.bmp", "at": [10, 10]}
  },
  "states": {
    "idle": {
      "show": ["button"],
      "rules": [
        {"click": {"sprite": "button", "area": [0, 0, 9, 9]}, "go": "pressed"},
        {"click": {"sprite": "popup", "area": [0, 0, 9, 9]}, "go": "wrong"},
        {"double_click": [100, 0, 199, 99], "go": "opened"},
        {"click": [0, 80, 20, 99], "focus": "name"},
        {"right_click": [0, 0, 199, 99], "show": ["popup"]},
        {"typed": "go", "go": "typed_go"},
        {"key": 13, "hide": ["button"]}
      ]
    },
    "pressed": {"rules": [{"after_ms": 1000, "go": "later"}]},
    "later": {"show": ["popup"], "rules": [{"after_ms": 500, "go": "idle"}]},
    "opened": {},
    "typed_go": {},
    "wrong": {}
  }
})";

class ScenePlayerTest : public ::testing::Test {
 protected:
  ScenePlayerTest()
      : scene_(std::make_shared<const Scene>(ParseScene({"t.json", kScene}, "t", {}))),
        player_(scene_, Images(), 0) {}

  static std::vector<SpriteImage> Images() {
    auto button = std::make_shared<vision::Image>(10, 10);
    auto popup = std::make_shared<vision::Image>(10, 10);
    for (auto& p : button->pixels) p = 0xff00ff00u;
    for (auto& p : popup->pixels) p = 0xffff0000u;
    return {{button, false}, {popup, false}};
  }

  void Click(int x, int y, std::int64_t t, Kind down = Kind::LeftDown) {
    platform::InputEvent move{Kind::MouseMove, x, y, 0, {}};
    player_.Handle(move, t);
    player_.Handle({down, 0, 0, 0, {}}, t);
  }
  void Key(int key, std::int64_t t) { player_.Handle({Kind::KeyDown, 0, 0, key, {}}, t); }
  void Type(const std::string& text, std::int64_t t) { player_.Handle({Kind::Text, 0, 0, 0, text}, t); }

  std::shared_ptr<const Scene> scene_;
  ScenePlayer player_;
};

TEST_F(ScenePlayerTest, AClickOnAShownSpriteFiresItsRule) {
  Click(45, 45, 0);  // beside the button
  EXPECT_EQ(player_.state(), "idle");
  Click(55, 45, 0);
  EXPECT_EQ(player_.state(), "pressed");
}

TEST_F(ScenePlayerTest, AClickOnAHiddenSpriteFiresNothing) {
  Click(12, 12, 0);  // where the popup would be
  EXPECT_EQ(player_.state(), "idle");
  Click(150, 50, 0, Kind::RightDown);  // shows the popup
  EXPECT_TRUE(player_.IsShown("popup"));
  Click(12, 12, 100);
  EXPECT_EQ(player_.state(), "wrong");
}

TEST_F(ScenePlayerTest, TimersFireInGameTimeEachAtItsOwnDueTime) {
  Click(55, 45, 100);
  player_.Advance(1099);
  EXPECT_EQ(player_.state(), "pressed");
  player_.Advance(1100);
  EXPECT_EQ(player_.state(), "later");
  EXPECT_TRUE(player_.IsShown("popup"));
  // A late look fires the chain: "later" was entered at 1100, so it ends at 1600.
  player_.Advance(5000);
  EXPECT_EQ(player_.state(), "idle");
  EXPECT_FALSE(player_.IsShown("popup"));
}

TEST_F(ScenePlayerTest, TwoPressesCloseInTimeAndPlaceAreADoubleClick) {
  Click(150, 50, 0);
  Click(150, 50, 600);  // too late
  EXPECT_EQ(player_.state(), "idle");
  Click(160, 50, 700);
  Click(150, 50, 800);  // too far from the first
  EXPECT_EQ(player_.state(), "idle");
  Click(152, 52, 1200);
  EXPECT_EQ(player_.state(), "opened");
}

TEST_F(ScenePlayerTest, TypedTextGoesIntoTheFocusedFieldAndBackspaceEditsIt) {
  Type("lost", 0);  // no focus yet
  Click(5, 90, 0);
  Type("abc", 0);
  Type("汉字", 0);
  Key(8, 0);
  Key(46, 0);  // the caret is at the end: nothing to delete
  EXPECT_EQ(player_.Field("name"), "abc汉");
  Type("go", 0);
  EXPECT_EQ(player_.state(), "typed_go");
  ASSERT_EQ(player_.typed().size(), 4u);
  EXPECT_EQ(player_.typed()[0], (std::pair<std::string, std::string>{"", "lost"}));
  EXPECT_EQ(player_.typed()[1], (std::pair<std::string, std::string>{"name", "abc"}));
}

TEST_F(ScenePlayerTest, KeysHideSpritesAndRenderingShowsOnlyShownSprites) {
  vision::Image out(200, 100);
  player_.Render({0, 0, 199, 99}, out, 0, 0);
  EXPECT_EQ(out.at(50, 40), 0xff00ff00u);
  EXPECT_NE(out.at(10, 10), 0xffff0000u);
  Key(13, 0);
  EXPECT_FALSE(player_.IsShown("button"));
  player_.Render({0, 0, 199, 99}, out, 0, 0);
  EXPECT_NE(out.at(50, 40), 0xff00ff00u);
}

TEST_F(ScenePlayerTest, RenderDrawsOnlyTheClippedPartAtTheOffset) {
  vision::Image out(4, 4);
  for (auto& p : out.pixels) p = 0x12345678u;
  player_.Render({48, 38, 51, 41}, out, -48, -38);
  EXPECT_NE(out.at(0, 0), 0x12345678u);  // background drawn
  EXPECT_EQ(out.at(2, 2), 0xff00ff00u);  // button's corner at (50, 40)
  EXPECT_NE(out.at(1, 1), 0xff00ff00u);
}

}  // namespace
}  // namespace orvo::sim
