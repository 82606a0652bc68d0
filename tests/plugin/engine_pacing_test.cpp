// The engine's pace on the game clock: searches of a bound window take one new frame each (at
// most 60 a second), presses and clicks hold the key or button down for 30 to 60 ms, and a
// forced end cuts either wait short.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/empty_desktop.h"
#include "plugin/engine_plugin.h"
#include "base/clock.h"
#include "base/thread_control.h"
#include "support/temp_folder.h"
#include "vision/bmp.h"

namespace orvo::plugin {
namespace {

using Kind = platform::InputEvent::Kind;

constexpr WindowHandle kWindow = 0x1234;

// One window whose captures are counted and whose input is recorded with the game time.
class RecordingDesktop : public platform::EmptyDesktop {
 public:
  explicit RecordingDesktop(runtime::Clock& clock) : clock_(clock) {}
  bool IsWindow(WindowHandle window) override { return window == kWindow; }
  std::optional<vision::Rect> Capture(WindowHandle window, const vision::Rect& region,
                                      vision::Image& out) override {
    std::lock_guard lock(mutex_);
    capture_times.push_back(clock_.NowMs());
    return EmptyDesktop::Capture(window == kWindow ? 0 : window, region, out);
  }
  bool SendInput(WindowHandle, const platform::InputEvent& event) override {
    std::lock_guard lock(mutex_);
    events.push_back({event.kind, clock_.NowMs()});
    return true;
  }
  struct Event {
    Kind kind;
    std::int64_t t;
  };
  std::vector<Event> Events() {
    std::lock_guard lock(mutex_);
    return events;
  }
  std::vector<std::int64_t> Captures() {
    std::lock_guard lock(mutex_);
    return capture_times;
  }

 private:
  runtime::Clock& clock_;
  std::mutex mutex_;
  std::vector<Event> events;
  std::vector<std::int64_t> capture_times;
};

class EnginePacing : public ::testing::Test {
 protected:
  EnginePacing() {
    vision::WriteBmp(vision::Image(4, 4), folder.File("a.bmp"));
    engine.SetPath(folder.path());
  }
  void Bind() { ASSERT_EQ(engine.BindWindowEx(kWindow, "gdi2", "windows", "windows", "", 0), 1); }
  std::string Search() { return engine.FindPicE(0, 0, 99, 99, "a.bmp", "000000", 0.9, 0); }

  runtime::ManualClock clock;  // driven by the test thread: its waits move time at once
  testing::TempFolder folder;
  RecordingDesktop desktop{clock};
  EnginePlugin engine{desktop, &clock};
};

TEST_F(EnginePacing, SearchesOfABoundWindowTakeOneNewFrameEach) {
  Bind();
  clock.AdvanceTo(1000);  // frame 60 starts here
  for (int i = 0; i < 121; ++i) Search();
  const std::vector<std::int64_t> captures = desktop.Captures();
  ASSERT_EQ(captures.size(), 121u);
  std::set<std::int64_t> frames;
  for (std::int64_t t : captures) frames.insert(FrameAt(t));
  EXPECT_EQ(frames.size(), captures.size()) << "no frame is searched twice";
  EXPECT_EQ(captures.front(), 1000) << "the first search does not wait";
  // 120 more frames: two seconds of the clock, each search at the very start of its frame.
  EXPECT_EQ(captures.back(), 3000);
  for (std::size_t i = 1; i < captures.size(); ++i)
    EXPECT_EQ(captures[i], FrameStartMs(FrameAt(captures[i - 1]) + 1)) << i;
}

// A search that cannot match anything still takes its frame (a loop that searches again at once
// for a missing picture would spin otherwise), but captures nothing.
TEST_F(EnginePacing, SearchesThatCannotMatchTakeTheirFrameToo) {
  struct Case {
    const char* name;
    std::function<std::string(EnginePlugin&)> search;
  } cases[] = {
      {"a missing picture",
       [](EnginePlugin& e) { return e.FindPicE(0, 0, 99, 99, "missing.bmp", "000000", 0.9, 0); }},
      {"an empty list",
       [](EnginePlugin& e) { return e.FindPicE(0, 0, 99, 99, "", "000000", 0.9, 0); }},
      {"a malformed colour delta",
       [](EnginePlugin& e) { return e.FindPicE(0, 0, 99, 99, "a.bmp", "zz", 0.9, 0); }},
      {"text without a dictionary",
       [](EnginePlugin& e) { return e.FindStrE(0, 0, 99, 99, "确定", "ffffff-000000", 0.9); }},
  };
  Bind();
  std::int64_t start = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock.AdvanceTo(start);  // a frame starts here
    for (int i = 0; i < 61; ++i) EXPECT_EQ(c.search(engine), "-1|-1|-1");
    EXPECT_EQ(clock.NowMs(), start + 1000) << "60 more frames";
    start += 2000;
  }
  EXPECT_TRUE(desktop.Captures().empty());
}

TEST_F(EnginePacing, ASearchWaitsOnlyWhenItsFrameWasSearchedAlready) {
  Bind();
  clock.AdvanceTo(100);
  Search();
  clock.Advance(40);  // two frames later
  Search();
  EXPECT_EQ(clock.NowMs(), 140);
  // Unbound, a search looks at the screen and never waits.
  EnginePlugin unbound{desktop, &clock};
  unbound.SetPath(folder.path());
  for (int i = 0; i < 5; ++i) unbound.FindPicE(0, 0, 99, 99, "a.bmp", "000000", 0.9, 0);
  EXPECT_EQ(clock.NowMs(), 140);
  EXPECT_EQ(desktop.Captures().size(), 7u);
}

TEST_F(EnginePacing, PressesAndClicksHoldFor30To60Ms) {
  Bind();
  std::set<std::int64_t> holds;
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(engine.KeyPress(65), 1);
    EXPECT_EQ(engine.LeftClick(), 1);
    EXPECT_EQ(engine.RightClick(), 1);
  }
  const std::vector<RecordingDesktop::Event> events = desktop.Events();
  ASSERT_EQ(events.size(), 240u);
  const std::pair<Kind, Kind> pairs[] = {{Kind::KeyDown, Kind::KeyUp},
                                         {Kind::LeftDown, Kind::LeftUp},
                                         {Kind::RightDown, Kind::RightUp}};
  for (std::size_t i = 0; i < events.size(); i += 2) {
    const auto [down, up] = pairs[(i / 2) % 3];
    EXPECT_EQ(events[i].kind, down) << i;
    EXPECT_EQ(events[i + 1].kind, up) << i;
    const std::int64_t hold = events[i + 1].t - events[i].t;
    EXPECT_GE(hold, 30) << i;
    EXPECT_LE(hold, 60) << i;
    holds.insert(hold);
  }
  EXPECT_GT(holds.size(), 5u) << "each hold is drawn afresh";
}

// A worker thread that is not driving the clock: its waits last until time is moved or it is
// force-ended.
class Worker {
 public:
  template <typename Call>
  explicit Worker(Call call)
      : thread_([this, call] {
          runtime::AttachCurrentThread(&control);
          try {
            call();
          } catch (const runtime::ForcedEnd&) {
            ended = true;
          }
          runtime::AttachCurrentThread(nullptr);
        }) {}
  ~Worker() { Join(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  runtime::ThreadControl control;
  std::atomic<bool> ended{false};

 private:
  std::thread thread_;
};

// Waits (in real time) until a thread sleeps on the clock.
void UntilSleeping(runtime::ManualClock& clock) {
  while (clock.SleepingThreads() == 0) std::this_thread::yield();
}

TEST_F(EnginePacing, AForcedEndReleasesTheHeldKeyAndEndsTheCall) {
  Bind();
  Worker worker([&] { engine.KeyPress(13); });
  UntilSleeping(clock);
  worker.control.RequestEnd();
  worker.Join();
  EXPECT_TRUE(worker.ended);
  const std::vector<RecordingDesktop::Event> events = desktop.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, Kind::KeyDown);
  EXPECT_EQ(events[1].kind, Kind::KeyUp) << "the key is not left down";
  EXPECT_EQ(clock.NowMs(), 0) << "the hold was cut short";
}

TEST_F(EnginePacing, AForcedEndEndsTheWaitForAFrame) {
  Bind();
  Search();
  Worker worker([&] { Search(); });
  UntilSleeping(clock);
  worker.control.RequestEnd();
  worker.Join();
  EXPECT_TRUE(worker.ended);
  EXPECT_EQ(desktop.Captures().size(), 1u) << "the ended search captured nothing";
  EXPECT_EQ(clock.NowMs(), 0);
}

}  // namespace
}  // namespace orvo::plugin
