#include "runtime/thread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "base/clock.h"
#include "runtime/wait.h"

namespace orvo::runtime {
namespace {

class ThreadTest : public ::testing::Test {
 protected:
  ThreadTest() { InstallClock(&clock); }
  ~ThreadTest() override {
    EXPECT_TRUE(WaitUntilNoThreadsRun(10000));
    InstallClock(nullptr);
  }
  void WaitForSleepers(std::size_t count) {
    for (int i = 0; i < 10000 && clock.SleepingThreads() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(clock.SleepingThreads(), count);
  }
  ManualClock clock;
};

TEST_F(ThreadTest, RunsTheRoutineWithItsSlot) {
  std::atomic<int> got{0};
  auto handle = StartThread([&](int slot) { got = slot; }, 7);
  handle->WaitUntilFinished();
  EXPECT_EQ(got, 7);
  EXPECT_EQ(handle->slot(), 7);
  EXPECT_TRUE(handle->finished());
  EXPECT_FALSE(handle->closed());  // a handle stays open until a stop closes it
}

TEST_F(ThreadTest, AClosedHandleDoesNothing) {
  auto handle = StartThread([](int) { WaitMs(1000); }, 1);
  WaitForSleepers(1);
  handle->Close();
  EXPECT_FALSE(handle->ForceEnd());
  EXPECT_FALSE(handle->finished());  // still asleep: the request never reached it
  clock.Advance(1000);
  handle->WaitUntilFinished();
}

TEST_F(ThreadTest, AWorkerThatThrowsEndsAlone) {
  auto failing = StartThread([](int) { throw std::runtime_error("broken script"); }, 1);
  failing->WaitUntilFinished();
  std::atomic<bool> ran{false};
  auto next = StartThread([&](int) { ran = true; }, 2);
  next->WaitUntilFinished();
  EXPECT_TRUE(ran);
}

TEST_F(ThreadTest, ForcedEndIsSeenAtTheNextWaitEvenWhenAskedOutsideOne) {
  std::atomic<bool> go{false};
  std::atomic<bool> after_wait{false};
  auto handle = StartThread(
      [&](int) {
        while (!go) std::this_thread::yield();
        WaitMs(0);  // even a wait of nothing checks for the end
        after_wait = true;
      },
      1);
  handle->ForceEnd();
  go = true;
  handle->WaitUntilFinished();
  EXPECT_FALSE(after_wait);
}

TEST(ThreadList, KeepsHandlesInOrderAndClears) {
  ThreadList list;
  auto a = StartThread([](int) {}, 1);
  auto b = StartThread([](int) {}, 2);
  list.Append(a);
  list.Append(b);
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.At(1), b);
  EXPECT_EQ(list.At(2), nullptr);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_TRUE(WaitUntilNoThreadsRun(10000));
}

TEST(ThreadList, AppendsFromManyThreadsAreAllKept) {
  ThreadList list;
  std::vector<std::thread> appenders;
  for (int t = 0; t < 8; ++t)
    appenders.emplace_back([&] {
      for (int i = 0; i < 50; ++i) list.Append(StartThread([](int) {}, 1));
    });
  for (auto& t : appenders) t.join();
  EXPECT_EQ(list.Count(), 400u);
  EXPECT_TRUE(WaitUntilNoThreadsRun(10000));
}

// The stop thread reads the list, then the list of dropped handles: a handle on its way from one
// to the other is in one of them whenever it looks. Each round adds one handle to the list and
// drops the list; the two lists together never hold fewer than the rounds so far.
TEST_F(ThreadTest, AHandleBeingDroppedIsAlwaysInOneOfTheLists) {
  ThreadHandlePtr worker = StartThread([](int) { WaitMs(120000); }, 1);
  WaitForSleepers(1);
  ThreadList list, dropped;
  std::atomic<bool> done{false};
  std::atomic<std::size_t> added{0};
  std::atomic<int> missed{0}, looks{0};
  std::thread reader([&] {
    while (!done.load()) {
      const std::size_t at_least = added.load();
      const std::size_t seen = list.Count() + dropped.Count();
      if (seen < at_least) ++missed;
      ++looks;
    }
  });
  while (looks.load() == 0) std::this_thread::yield();  // the reader is looking
  for (int round = 0; round < 3000; ++round) {
    list.Append(worker);
    ++added;
    list.DropInto(dropped);
  }
  done = true;
  reader.join();
  EXPECT_EQ(missed.load(), 0);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(dropped.Count(), added.load());
  worker->ForceEnd();
}

// The dropped handles kept are those of threads still running: finished and closed ones leave
// at the next drop.
TEST_F(ThreadTest, DroppedHandlesAreThoseOfThreadsStillRunning) {
  ThreadHandlePtr finished = StartThread([](int) {}, 1);
  finished->WaitUntilFinished();
  ThreadHandlePtr closed = StartThread([](int) { WaitMs(120000); }, 2);
  ThreadHandlePtr running = StartThread([](int) { WaitMs(120000); }, 3);
  WaitForSleepers(2);
  ThreadList list, dropped;
  for (const auto& h : {finished, closed, running}) list.Append(h);
  list.DropInto(dropped);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_THAT(dropped.Snapshot(), ::testing::ElementsAre(closed, running));
  closed->ForceEnd();
  closed->Close();
  list.DropInto(dropped);
  EXPECT_THAT(dropped.Snapshot(), ::testing::ElementsAre(running));
  running->ForceEnd();
}

}  // namespace
}  // namespace orvo::runtime
