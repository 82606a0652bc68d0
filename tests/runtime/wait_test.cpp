#include "runtime/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "base/clock.h"
#include "runtime/pause.h"
#include "runtime/thread.h"
#include "support/queued_ui_loop.h"

namespace orvo::runtime {
namespace {

using ::testing::ElementsAre;

class WaitTest : public ::testing::Test {
 protected:
  WaitTest() { InstallClock(&clock); }
  ~WaitTest() override {
    EXPECT_TRUE(WaitUntilNoThreadsRun(10000));
    InstallClock(nullptr);
  }
  // Blocks (in real time) until `count` threads sleep on the clock.
  void WaitForSleepers(std::size_t count) {
    for (int i = 0; i < 10000 && clock.SleepingThreads() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(clock.SleepingThreads(), count);
  }

  ManualClock clock;  // driven by the test thread: its waits move time at once
};

TEST_F(WaitTest, UnitsMultiplyTheDuration) {
  struct Case {
    std::int32_t duration;
    std::int64_t unit;
    std::int64_t ms;
  } cases[] = {
      {5, 0, 5},                    // milliseconds
      {2, 1, 2000},                 // seconds
      {2, 2, 120000},               // minutes
      {1, 3, 3600000},              // hours
      {3, 5, 15},                   // any other unit multiplies the milliseconds
      {7, 1000, 7000}, {4, -1, 0},  // a negative product waits nothing
      {-4, 0, 0},      {0, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WaitDurationMs(c.duration, c.unit), c.ms) << c.duration << " unit " << c.unit;
    const std::int64_t before = clock.NowMs();
    EXPECT_TRUE(WaitMs(c.duration, c.unit));
    EXPECT_EQ(clock.NowMs() - before, c.ms) << c.duration << " unit " << c.unit;
  }
}

TEST_F(WaitTest, DurationIsMillisecondsWithoutAUnit) {
  WaitMs(250);
  EXPECT_EQ(clock.NowMs(), 250);
}

TEST_F(WaitTest, NoArgumentFormWaitsEighteenMillionSquaredMilliseconds) {
  EXPECT_EQ(kForeverMs, 324'000'000'000'000LL);
  EXPECT_TRUE(WaitMs());
  EXPECT_EQ(clock.NowMs(), kForeverMs);
}

TEST_F(WaitTest, HugeDurationsAreCappedAtTheNoArgumentWait) {
  EXPECT_EQ(WaitDurationMs(2'000'000'000, 3), kForeverMs);
}

TEST_F(WaitTest, ZeroReturnsAtOnceWithoutRunningUiEvents) {
  testing::QueuedUiLoop loop;
  bool ran = false;
  loop.Post(0, [&] { ran = true; });
  EXPECT_TRUE(WaitMs(0));
  EXPECT_FALSE(ran);  // the timer is due at once and wins over the queued event
  EXPECT_EQ(clock.NowMs(), 0);
  WaitMs(1);
  EXPECT_TRUE(ran);
}

TEST_F(WaitTest, HandlersRunNestedInsideTheUiThreadsWait) {
  testing::QueuedUiLoop loop;
  std::vector<std::string> log;
  auto note = [&](const std::string& what) {
    log.push_back(what + "@" + std::to_string(clock.NowMs()));
  };
  loop.Post(200, [&] {
    note("stop pressed");
    WaitMs(100);  // nested inside the outer wait
    note("stop done");
  });
  loop.Post(5000, [&] { note("too late"); });
  WaitMs(1000);
  note("outer done");
  EXPECT_THAT(log, ElementsAre("stop pressed@200", "stop done@300", "outer done@1000"));
}

TEST_F(WaitTest, WorkersDoNotDispatchUiEvents) {
  testing::QueuedUiLoop loop;
  bool ran = false;
  loop.Post(0, [&] { ran = true; });
  auto worker = StartThread([](int) { WaitMs(100); }, 1);
  WaitForSleepers(1);
  clock.Advance(100);
  worker->WaitUntilFinished();
  EXPECT_FALSE(ran);
}

TEST_F(WaitTest, ForcedEndInsideALongWaitEndsTheWorkerWithoutTimePassing) {
  std::atomic<bool> woke_normally{false};
  auto worker = StartThread(
      [&](int) {
        WaitMs(120000);
        woke_normally = true;
      },
      3);
  WaitForSleepers(1);
  EXPECT_TRUE(worker->ForceEnd());
  worker->WaitUntilFinished();
  EXPECT_FALSE(woke_normally);
  EXPECT_EQ(clock.NowMs(), 0);
}

TEST_F(WaitTest, AWorkerWaitEndsWhenTheDriverMovesTimePastIt) {
  std::atomic<std::int64_t> woke_at{-1};
  auto worker = StartThread(
      [&](int) {
        WaitMs(300);
        woke_at = clock.NowMs();
      },
      1);
  WaitForSleepers(1);
  clock.Advance(299);
  EXPECT_EQ(woke_at, -1);
  WaitMs(1);  // a wait of the driving thread moves time too
  worker->WaitUntilFinished();
  EXPECT_EQ(woke_at, 300);
}

TEST(ScaledClock, RunsFasterThanRealTime) {
  using Ms = std::chrono::duration<double, std::milli>;
  const auto before = std::chrono::steady_clock::now();
  ScaledClock fast(1000.0);
  const auto made = std::chrono::steady_clock::now();
  ThreadControl control;
  EXPECT_TRUE(fast.SleepUntil(2000, control));  // two game seconds, two real milliseconds
  const auto read_from = std::chrono::steady_clock::now();
  const std::int64_t game = fast.NowMs();
  const auto read_by = std::chrono::steady_clock::now();
  EXPECT_GE(game, 2000);
  // A thousand game milliseconds for each real one since the clock was made, on any machine.
  EXPECT_GE(game, Ms(read_from - made).count() * 1000 - 1);
  EXPECT_LE(game, Ms(read_by - before).count() * 1000 + 1);
}

TEST(ScaledClock, ForcedEndWakesASleeper) {
  ScaledClock real(1.0);
  ThreadControl control;
  std::thread ender([&] { control.RequestEnd(); });
  EXPECT_FALSE(real.SleepUntil(kForeverMs, control));
  ender.join();
}

TEST(Pause, TwoReseedsInARowGiveDifferentSeeds) {
  ManualClock clock;  // the tick count does not move between the two
  InstallClock(&clock);
  Reseed();
  const std::uint64_t first = LastSeed();
  Reseed();
  EXPECT_NE(LastSeed(), first);
  InstallClock(nullptr);
}

TEST(Pause, PausesDrawFreshlyWithinTheirRanges) {
  ManualClock clock;
  InstallClock(&clock);
  Reseed();
  struct Case {
    void (*pause)();
    int low, high;
  } cases[] = {{RandomPause, 100, 300}, {ShortPause, 100, 200}, {LongPause, 100, 500}};
  for (const Case& c : cases) {
    std::set<std::int64_t> seen;
    for (int i = 0; i < 200; ++i) {
      const std::int64_t before = clock.NowMs();
      c.pause();
      const std::int64_t took = clock.NowMs() - before;
      EXPECT_GE(took, c.low);
      EXPECT_LE(took, c.high);
      seen.insert(took);
    }
    EXPECT_GT(seen.size(), 20u) << "draws should vary";
  }
  InstallClock(nullptr);
}

}  // namespace
}  // namespace orvo::runtime
