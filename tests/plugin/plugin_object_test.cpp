// What a PluginObject passes on to its component: an unbound slot's object neither searches nor
// sends input (its refused searches still take a frame each), and no object types into window 0.

#include "plugin/plugin_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/clock.h"
#include "plugin/recording_plugin.h"

namespace orvo::plugin {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr WindowHandle kWindow = 0x1234;

class PluginObjectTest : public ::testing::Test {
 protected:
  PluginObjectTest() {
    slot_object.CreatePluginInstance();
    ui_object.CreatePluginInstance();
    factory.log()->Clear();
  }
  int Bind(PluginObject& object, WindowHandle window) {
    return object.BindWindowEx(window, "gdi2", "windows", "windows", "", 0);
  }
  // One search and every input operation.
  void SearchAndAct(PluginObject& object, WindowHandle window) {
    object.FindPicE(0, 0, 10, 10, "a.bmp", "000000", 0.9, 0);
    object.FindStrE(0, 0, 10, 10, "字", "ffffff-000000", 0.9);
    object.MoveTo(1, 2);
    object.LeftClick();
    object.RightClick();
    object.LeftDoubleClick();
    object.WheelDown();
    object.KeyPress(13);
    object.KeyDown(65);
    object.KeyUp(65);
    object.SendString(window, "pw1");
  }
  std::vector<std::string> Calls(int slot) { return factory.log()->CallsOfSlot(slot); }

  RecordingPluginFactory factory;
  PluginObject slot_object{factory, 3};
  PluginObject ui_object{factory, 0};
};

TEST_F(PluginObjectTest, AnUnboundSlotObjectNeitherSearchesNorSendsInput) {
  EXPECT_FALSE(slot_object.bound());
  SearchAndAct(slot_object, kWindow);
  EXPECT_EQ(slot_object.FindPicE(0, 0, 10, 10, "a.bmp", "000000", 0.9, 0), kNotFound);
  EXPECT_EQ(slot_object.LeftClick(), 0);
  EXPECT_THAT(Calls(3), IsEmpty());

  // A failed binding leaves it unbound; a successful one lets everything through.
  factory.log()->Clear();
  EXPECT_EQ(Bind(slot_object, 0), 1) << "the test backend answers 1 to every binding";
  EXPECT_FALSE(slot_object.bound()) << "window 0 is no binding";
  EXPECT_EQ(Bind(slot_object, kWindow), 1);
  EXPECT_TRUE(slot_object.bound());
  EXPECT_EQ(slot_object.bound_window(), kWindow);
  factory.log()->Clear();
  SearchAndAct(slot_object, kWindow);
  EXPECT_EQ(Calls(3).size(), 11u);

  // Unbound again (a new login collects the windows afresh): refused again, but for the key-up:
  // a key still held (a key thread of the earlier run) comes up in the window the component is
  // still bound to.
  slot_object.Unbind();
  factory.log()->Clear();
  SearchAndAct(slot_object, kWindow);
  EXPECT_THAT(Calls(3), ElementsAre("KeyUp(65)"));
  // A new instance is bound to nothing: then not even that.
  slot_object.CreatePluginInstance();
  factory.log()->Clear();
  SearchAndAct(slot_object, kWindow);
  EXPECT_THAT(Calls(3), IsEmpty());
}

// A loop that searches again at once must not spin on a core while its slot is unbound.
TEST_F(PluginObjectTest, RefusedSearchesTakeAFrameEachAndRefusedInputNone) {
  runtime::ManualClock clock;
  runtime::InstallClock(&clock);
  clock.AdvanceTo(1000);  // a frame starts here
  for (int i = 0; i < 61; ++i) {
    EXPECT_EQ(i % 2 ? slot_object.FindStrE(0, 0, 10, 10, "字", "ffffff-000000", 0.9)
                    : slot_object.FindPicE(0, 0, 10, 10, "a.bmp", "000000", 0.9, 0),
              kNotFound);
  }
  EXPECT_EQ(clock.NowMs(), 2000) << "the first search takes the current frame, 60 more follow";
  for (int i = 0; i < 20; ++i) {
    slot_object.LeftClick();
    slot_object.KeyPress(13);
  }
  EXPECT_EQ(clock.NowMs(), 2000) << "refused input waits for nothing";
  // Bound, the object waits for nothing of its own: the component paces itself.
  Bind(slot_object, kWindow);
  factory.log()->Clear();
  for (int i = 0; i < 20; ++i) slot_object.FindPicE(0, 0, 10, 10, "a.bmp", "000000", 0.9, 0);
  for (int i = 0; i < 20; ++i) ui_object.FindPicE(0, 0, 10, 10, "a.bmp", "000000", 0.9, 0);
  EXPECT_EQ(clock.NowMs(), 2000);
  EXPECT_THAT(Calls(3), ::testing::SizeIs(20));
  runtime::InstallClock(nullptr);
}

// A key held while the slot's windows are collected afresh (a second one-click login) must come
// up in the window it went down in, not in the slot's new one.
TEST_F(PluginObjectTest, KeysHeldComeUpInTheirWindowBeforeABindingToAnother) {
  constexpr WindowHandle kOther = 0x5678;
  Bind(slot_object, kWindow);
  slot_object.KeyDown(65);
  slot_object.KeyDown(17);
  slot_object.KeyDown(50);
  slot_object.KeyUp(50);
  // Bound anew to the same window: the keys stay down there, for their own key-ups.
  slot_object.Unbind();
  factory.log()->Clear();
  Bind(slot_object, kWindow);
  EXPECT_THAT(Calls(3), ElementsAre("BindWindowEx(4660,gdi2,windows,windows,,0)"));
  // Bound to another: up first, while the component is still bound to the first window.
  slot_object.Unbind();
  factory.log()->Clear();
  Bind(slot_object, kOther);
  EXPECT_THAT(Calls(3), ElementsAre("KeyUp(65)", "KeyUp(17)",
                                    "BindWindowEx(22136,gdi2,windows,windows,,0)"));
  // Released once: their own key-ups later go on as before, and a later binding sends none.
  factory.log()->Clear();
  slot_object.KeyUp(65);
  Bind(slot_object, kWindow);
  EXPECT_THAT(Calls(3), ElementsAre("KeyUp(65)", "BindWindowEx(4660,gdi2,windows,windows,,0)"));
}

TEST_F(PluginObjectTest, TheScreenObjectWorksUnbound) {
  EXPECT_TRUE(ui_object.bound());
  SearchAndAct(ui_object, kWindow);
  EXPECT_EQ(Calls(0).size(), 11u);
}

TEST_F(PluginObjectTest, NoObjectTypesIntoWindowZero) {
  Bind(slot_object, kWindow);
  factory.log()->Clear();
  EXPECT_EQ(slot_object.SendString(0, "pw1"), 0);
  EXPECT_EQ(ui_object.SendString(0, "pw1"), 0);
  EXPECT_THAT(Calls(3), IsEmpty());
  EXPECT_THAT(Calls(0), IsEmpty());
  slot_object.SendString(kWindow, "pw1");
  EXPECT_THAT(Calls(3), ElementsAre("SendString(4660,pw1)"));
}

}  // namespace
}  // namespace orvo::plugin
