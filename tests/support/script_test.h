#pragma once
// The fixture of script tests: a Form, SlotTables whose plugin objects are scene plugins (one
// Scene per slot, slot 0 being the screen of UiPlugin and SetupPlugin), a ManualClock driven by
// the test thread, and the Context that the scripts reach it all through. A test builds a scene,
// runs a routine on the test thread (its waits advance game time at once) and asserts on the
// trace:
//
//   class ClosePopupsTest : public orvo::testing::ScriptTest {};
//   TEST_F(ClosePopupsTest, ClicksBesideTheCross) {
//     SceneOf(1).AddButton("取消.bmp", 400, 300);
//     runtime::Slot s = SlotOf(1);
//     runtime::ClosePopups(s);
//     EXPECT_THAT(trace.Clicks(1), ElementsAre(Point{402, 300})) << trace.Dump();
//   }
//
// Every slot's plugin object starts bound, as after a login (Unbind one to test an unbound slot).
// Workers started during a test are force-ended and waited for when the test ends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "app/context.h"
#include "app/handlers.h"
#include "runtime/slot_tables.h"
#include "platform/empty_desktop.h"
#include "base/clock.h"
#include "runtime/slot.h"
#include "support/fake_host.h"
#include "support/scene.h"
#include "support/trace.h"
#include "ui/form.h"

namespace orvo::testing {

// Every scene of a test: index = slot (0 for the screen).
class SceneSet : public plugin::PluginFactory {
 public:
  explicit SceneSet(Trace& trace) : trace_(trace) {}
  Scene& operator[](int slot) { return scenes_.at(static_cast<std::size_t>(slot)); }
  void ApplyDue(std::int64_t now);

  std::unique_ptr<plugin::Plugin> Create(int slot) override;
  void InstallComponent() override;

 private:
  Trace& trace_;
  std::array<Scene, runtime::kSlotCount + 1> scenes_;
};

class ScriptTest : public ::testing::Test {
 protected:
  ScriptTest();
  ~ScriptTest() override;

  // The scene of a slot (0: the screen).
  Scene& SceneOf(int slot) { return scenes[slot]; }

  // Appends roster rows (cells "n", "账号n", "******", "主线", "未绑定").
  void AddRows(int count, bool ticked = true);
  // Ticks exactly the rows of these slots.
  void TickOnly(std::initializer_list<int> slots);
  // SlotWindows gets `count` windows (handles 1001, 1002, …), as after a login. Every slot's
  // plugin object starts bound to window 1000 + slot.
  void BindWindows(int count);
  static plugin::WindowHandle WindowOf(int slot) {
    return static_cast<plugin::WindowHandle>(1000 + slot);
  }
  // Tells a slot to stop as the stop button does: "停止" in its cell, then in its mirror.
  void StopSlot(int slot);
  // A stop thread scheduled late: registered as one of 全部停止's, it waits until `go` is set,
  // then, with `walks`, walks over `parts`'s threads as the stop thread does.
  runtime::ThreadHandlePtr AddLateStopThread(const runtime::Parts& parts,
                                             const std::atomic<bool>& go, bool walks);
  std::string Cell(int slot) const { return form.Status(slot - 1); }
  std::string Mirror(int slot) const { return tables.SlotStatus.Get(slot - 1); }
  std::int64_t Now() { return clock.NowMs(); }
  // The slot script object of a slot, over this fixture's form and tables.
  runtime::Slot SlotOf(int slot) { return runtime::Slot(context, slot); }

  runtime::ManualClock clock;
  Trace trace;
  SceneSet scenes{trace};
  ui::Form form;
  runtime::SlotTables tables{scenes};
  FakeHost host;
  platform::EmptyDesktop desktop;
  app::Context context{form, tables, host, desktop};
  app::Handlers handlers;

 private:
  class StatusRecorder : public ui::FormObserver {
   public:
    explicit StatusRecorder(Trace& trace) : trace_(trace) {}
    void OnCellChanged(int row, int column, const std::string& text) override;

   private:
    Trace& trace_;
  };
  StatusRecorder recorder_{trace};
};

}  // namespace orvo::testing
