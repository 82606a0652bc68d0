#include "runtime/handlers.h"

#include <gtest/gtest.h>

#include "runtime/start_buttons.h"
#include "runtime/thread.h"
#include "support/test_app.h"

namespace orvo::runtime {
namespace {

TEST(RuntimeHandlers, TheApplicationRegistersRunControlAndEveryStartButton) {
  testing::TestApp app;
  for (const char* control : {"全部停止", "停止登录", "全部继续", "全部暂停"})
    EXPECT_TRUE(app.app.handlers().Has(control)) << control;
  for (const StartButton& button : StartButtons())
    EXPECT_TRUE(app.app.handlers().Has(button.control)) << button.control;
}

TEST(RuntimeHandlers, TheStopButtonWorksInTheApplication) {
  testing::TestApp app;
  app.form().AppendRow({"1", "a", "******", "主线", "未绑定"}, true);
  EXPECT_TRUE(app.app.Click("全部停止"));
  EXPECT_EQ(app.form().Status(0), "停止");
  EXPECT_EQ(app.tables().SlotStatus.Get(0), "停止");
  EXPECT_TRUE(WaitUntilNoThreadsRun(10000));  // the stop thread
}

}  // namespace
}  // namespace orvo::runtime
