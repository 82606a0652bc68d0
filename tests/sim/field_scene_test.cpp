// The field scene, as the field functions see it through Orvo's own engine: the teleport item
// and its destination list, the big map and the card points.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/sim_world.h"

namespace orvo::sim {
namespace {

using testing::SimWorld;

TEST(FieldScene, EachPictureIsFoundWhereItIsDrawnAndNowhereElse) {
  SimWorld world;
  const std::pair<const char*, const char*> sprites[] = {
      {"dragonfly", "蜻蜓.bmp"},           {"panel", "a11.bmp"},
      {"city_entry", "蜻蜓王城白.bmp"},    {"city_chosen", "蜻蜓王城.bmp"},
      {"suburb_chosen", "蜻蜓南郊.bmp"},   {"border_chosen", "蜻蜓边境.bmp"},
      {"coordinates", "逗号坐标.bmp"},     {"teleport_mark", "蜻蜓确定.bmp"},
      {"teleport_ok", "确定.bmp"},         {"big_map", "地图显.bmp"},
      {"map_cross", "叉号.bmp"},           {"scissors", "剪刀.bmp"},
      {"bag_bar", "包裹栏.bmp"}};
  const char* states[] = {"in_game", "panel", "panel_to_card5", "field", "card5"};
  for (const char* state : states) {
    const platform::WindowHandle window =
        world.desktop.MainWindow(world.desktop.StartGameClient("field", state));
    auto engine = world.Engine(window);
    engine->KeyPress(77);  // the big map too, where the state has it
    for (const auto& [id, picture] : sprites) {
      const vision::Rect at = world.desktop.SpriteRect(window, id);
      const std::string expected =
          at.empty() ? "-1|-1|-1" : "0|" + std::to_string(at.x1) + "|" + std::to_string(at.y1);
      EXPECT_EQ(engine->FindPicE(0, 0, 1279, 799, picture, "000000", 0.9, 0), expected)
          << picture << " in " << state;
    }
  }
}

TEST(FieldScene, TheDestinationListAnswersTheFlagRoutesClicksAndTyping) {
  SimWorld world;
  const platform::WindowHandle window =
      world.desktop.MainWindow(world.desktop.StartGameClient("field", "in_game"));
  auto engine = world.Engine(window);
  engine->MoveTo(425, 745);
  engine->RightClick();  // the dragonfly in the bag
  EXPECT_EQ(world.desktop.SceneState(window), "panel");
  SimWorld::ClickAt(*engine, 300, 180 + 75);  // the southern suburb's entry
  EXPECT_TRUE(world.desktop.SpriteShown(window, "suburb_chosen"));
  EXPECT_FALSE(world.desktop.SpriteShown(window, "coordinates"));
  SimWorld::ClickAt(*engine, 300, 180 + 210);
  engine->SendString(window, "110,109");
  EXPECT_TRUE(world.desktop.SpriteShown(window, "coordinates"));
  SimWorld::ClickAt(*engine, 700, 600);  // confirmed
  EXPECT_EQ(world.desktop.SceneState(window), "field");
  // The fifth flag's coordinates lead to card 5.
  engine->MoveTo(425, 745);
  engine->RightClick();
  engine->SendString(window, "253,107");
  SimWorld::ClickAt(*engine, 700, 600);
  EXPECT_EQ(world.desktop.SceneState(window), "card5");
}

TEST(SimDesktopKeys, AWindowKnowsWhichKeysAreHeldDown) {
  SimWorld world;
  const platform::WindowHandle first =
      world.desktop.MainWindow(world.desktop.StartGameClient("login", "in_game"));
  const platform::WindowHandle second =
      world.desktop.MainWindow(world.desktop.StartGameClient("login", "in_game"));
  auto engine = world.Engine(first);
  engine->KeyDown(50);
  engine->KeyDown(65);
  engine->KeyPress(9);
  engine->KeyUp(65);
  EXPECT_EQ(world.desktop.HeldKeys(first), std::vector<int>{50});
  EXPECT_TRUE(world.desktop.HeldKeys(second).empty());
  engine->KeyUp(50);
  EXPECT_TRUE(world.desktop.HeldKeys(first).empty());
}

}  // namespace
}  // namespace orvo::sim
