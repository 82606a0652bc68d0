#include "app/app_handlers.h"

#include <gtest/gtest.h>

#include "tasks/start_buttons.h"
#include "runtime/thread.h"
#include "support/test_app.h"

namespace orvo::app {
namespace {

TEST(RuntimeHandlers, TheApplicationRegistersRunControlAndEveryStartButton) {
  testing::TestApp app;
  for (const char* control : {"全部停止", "停止登录", "全部继续", "全部暂停"})
    EXPECT_TRUE(app.app.handlers().Has(control)) << control;
  for (const runtime::StartButton& button : tasks::StartButtons())
    EXPECT_TRUE(app.app.handlers().Has(button.control)) << button.control;
}

TEST(RuntimeHandlers, TheStopButtonWorksInTheApplication) {
  testing::TestApp app;
  app.form().AppendRow({"1", "a", "******", "主线", "未绑定"}, true);
  EXPECT_TRUE(app.app.Click("全部停止"));
  EXPECT_EQ(app.form().Status(0), "停止");
  EXPECT_EQ(app.tables().SlotStatus.Get(0), "停止");
  EXPECT_TRUE(runtime::WaitUntilNoThreadsRun(10000));  // the stop thread
}

}  // namespace
}  // namespace orvo::app
