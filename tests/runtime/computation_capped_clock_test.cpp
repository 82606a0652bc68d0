#include "base/computation_capped_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace orvo::runtime {
namespace {

constexpr double kSpeed = 10;
constexpr std::int64_t kCapMs = 50;

// The clock on a real time that moves only when the test says so.
class CappedClockTest : public ::testing::Test {
 protected:
  double real_ms = 0;
  ComputationCappedClock clock{kSpeed, kCapMs, [this] { return real_ms; }};

  std::int64_t At(double real) {
    real_ms = real;
    return clock.NowMs();
  }
};

TEST_F(CappedClockTest, WithoutComputationsTimeIsRealTimesSpeed) {
  EXPECT_EQ(At(0), 0);
  EXPECT_EQ(At(3), 30);
  EXPECT_EQ(At(100), 1000);
}

TEST_F(CappedClockTest, AShortComputationCostsWhatItTakes) {
  const std::uint64_t search = clock.BeginComputation();
  EXPECT_EQ(At(2), 20);
  clock.EndComputation(search);
  EXPECT_EQ(At(10), 100);
}

TEST_F(CappedClockTest, ALongComputationHoldsTimeAtItsCapAndTimeRunsOnFromThereWhenItEnds) {
  At(1);
  const std::uint64_t search = clock.BeginComputation();  // at game 10
  EXPECT_EQ(At(5), 50);
  EXPECT_EQ(At(6), 10 + kCapMs);
  EXPECT_EQ(At(400), 10 + kCapMs);  // the machine is slow: the game waits
  clock.EndComputation(search);
  EXPECT_EQ(At(400), 60);
  EXPECT_EQ(At(401), 70);
  EXPECT_EQ(At(410), 160);
}

TEST_F(CappedClockTest, OverlappingComputationsHoldTimeAtTheOldestOnesCap) {
  const std::uint64_t first = clock.BeginComputation();  // at game 0
  At(3);
  const std::uint64_t second = clock.BeginComputation();  // at game 30
  EXPECT_EQ(At(100), 50);
  clock.EndComputation(first);
  EXPECT_EQ(At(100), 50);
  EXPECT_EQ(At(102), 70);
  EXPECT_EQ(At(200), 80);  // the second one's cap
  clock.EndComputation(second);
  EXPECT_EQ(At(201), 90);
}

TEST(ComputationCappedClock, RunsFasterThanRealTimeAndASleeperHeldByAComputationWakesWhenItEnds) {
  ComputationCappedClock clock(1000.0, 10);
  ThreadControl control;
  EXPECT_TRUE(clock.SleepUntil(2000, control));  // two game seconds, two real milliseconds
  EXPECT_GE(clock.NowMs(), 2000);

  const std::uint64_t search = clock.BeginComputation();
  const std::int64_t held_at = clock.NowMs() + 10;
  std::atomic<bool> woke{false};
  std::thread sleeper([&] {
    ThreadControl own;
    EXPECT_TRUE(clock.SleepUntil(held_at + 500, own));
    woke = true;
  });
  while (clock.SleepingThreads() == 0) std::this_thread::yield();
  EXPECT_LE(clock.NowMs(), held_at);
  EXPECT_FALSE(woke);  // its time cannot come while the search lasts
  clock.EndComputation(search);
  sleeper.join();
  EXPECT_TRUE(woke);
  EXPECT_GE(clock.NowMs(), held_at + 500);
}

TEST(ComputationCappedClock, ForcedEndWakesASleeperHeldByAComputation) {
  ComputationCappedClock clock(1000.0, 10);
  const std::uint64_t search = clock.BeginComputation();
  ThreadControl control;
  std::thread ender([&] {
    while (clock.SleepingThreads() == 0) std::this_thread::yield();
    control.RequestEnd();
  });
  EXPECT_FALSE(clock.SleepUntil(clock.NowMs() + 500, control));
  ender.join();
  clock.EndComputation(search);
}

}  // namespace
}  // namespace orvo::runtime
