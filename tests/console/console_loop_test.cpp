#include <gtest/gtest.h>

#include "base/clock.h"
#include "ui/console/console_loop.h"

namespace orvo::console {
namespace {

// A status written by a worker just after `until` tested the row, and before it went to sleep,
// must still wake it: otherwise the wait runs on to its deadline and a passing text is missed.
TEST(ConsoleLoopTest, AChangeBetweenTheTestAndTheSleepIsNotSleptThrough) {
  // Real time: a wait slept through to this deadline runs past the test's time limit.
  runtime::ScaledClock clock{1.0};
  ConsoleLoop loop{clock, 1.0};
  const std::int64_t deadline = clock.NowMs() + 3'600'000;
  int tests = 0;
  const bool done = loop.WaitUntil(
      [&] {
        if (++tests > 1) return true;
        loop.Notify();  // the write lands right after this test
        return false;
      },
      deadline);
  EXPECT_TRUE(done);
  EXPECT_EQ(tests, 2);
  EXPECT_LT(clock.NowMs(), deadline) << "the wait slept through the change";
}

}  // namespace
}  // namespace orvo::console
