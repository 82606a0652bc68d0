// The one-click login end to end on the simulated desktop: real launcher and taskbar clicks,
// real template matching in the clients' windows, real worker threads on a fast game clock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/application.h"
#include "plugin/engine_plugin.h"
#include "base/clock.h"
#include "runtime/thread.h"
#include "sim/sim_desktop.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"
#include "text/text.h"

namespace orvo::clients {
namespace {

using ::testing::ElementsAre;

constexpr double kGameSpeed = 50;

class SimLoginTest : public ::testing::Test {
 protected:
  SimLoginTest() {
    runtime::InstallClock(&clock);
    host.SetRunDirectory(pictures.path());
    host.SetCurrentDirectory(work.path());
  }
  ~SimLoginTest() override {
    // Every worker ends before the desktop and the tables it uses go away.
    if (application) {
      for (const auto& handle : application->tables().WorkerThreads.Snapshot()) handle->ForceEnd();
    }
    EXPECT_TRUE(runtime::WaitUntilNoThreadsRun(20'000));
    application.reset();
    runtime::InstallClock(nullptr);
  }

  void Start(int running_clients, int accounts) {
    for (int i = 0; i < running_clients; ++i) desktop.StartGameClient();
    std::string file;
    for (int i = 1; i <= accounts; ++i)
      file += "user" + std::to_string(i) + "=pass" + std::to_string(i) + "\r\n";
    work.Write("accounts.txt", text::ToAnsi(file));
    application = std::make_unique<app::Application>(host, desktop, factory);
    application->WindowCreated();
    application->form().SetText("编辑框1", work.File("accounts.txt"));
    application->form().SetText("编辑框2", R"(C:\game\launcher.exe)");
  }

  // Waits (in real time) until every given row reads `text`.
  bool AllRowsRead(int rows, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      bool all = true;
      for (int row = 0; row < rows; ++row) all = all && application->form().Status(row) == text;
      if (all) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  std::vector<platform::ProcessId> Clients() { return desktop.GameClients(); }
  platform::WindowHandle WindowOfSlot(int slot) {
    return application->tables().Window(slot);
  }

  runtime::ScaledClock clock{kGameSpeed};
  testing::TempFolder pictures;
  testing::TempFolder work;
  sim::SimDesktop desktop{[this] {
    sim::SimDesktopOptions options;
    options.picture_folder = pictures.path();
    return options;
  }()};
  plugin::EnginePluginFactory factory{desktop};
  testing::FakeHost host;
  std::unique_ptr<app::Application> application;
};

TEST_F(SimLoginTest, ThreeRunningClientsAreBoundAndEachLogsItsOwnAccountIn) {
  Start(3, 3);
  const std::vector<platform::ProcessId> before = Clients();
  application->Click("一键登录");

  EXPECT_EQ(Clients(), before) << "nothing is launched";
  ASSERT_TRUE(AllRowsRead(3, "游戏已登录"));
  for (int slot = 1; slot <= 3; ++slot) {
    SCOPED_TRACE(slot);
    const platform::WindowHandle window = WindowOfSlot(slot);
    EXPECT_EQ(desktop.SceneField(window, "account"), "user" + std::to_string(slot));
    EXPECT_EQ(desktop.SceneField(window, "password"), "pass" + std::to_string(slot));
    EXPECT_EQ(desktop.SceneState(window), "in_game");
  }
}

TEST_F(SimLoginTest, MissingClientsAreLaunchedThroughTheLauncher) {
  Start(1, 3);
  application->Click("一键登录");
  EXPECT_EQ(Clients().size(), 3u);
  ASSERT_TRUE(AllRowsRead(3, "游戏已登录"));
}

TEST_F(SimLoginTest, CloseAllClientsEndsTheTickedSlotsClients) {
  Start(3, 3);
  application->Click("一键登录");
  ASSERT_TRUE(AllRowsRead(3, "游戏已登录"));
  const std::vector<platform::ProcessId> clients = Clients();
  application->form().SetTicked(1, false);
  application->Click("按钮2");
  EXPECT_THAT(Clients(), ElementsAre(clients[1]));
  EXPECT_EQ(application->form().Status(0), "开始运行");
  EXPECT_EQ(application->form().Status(1), "游戏已登录");
  EXPECT_EQ(application->form().Status(2), "开始运行");
}

TEST_F(SimLoginTest, NumberWindowTitlesNamesTwelveWindows) {
  Start(12, 12);
  application->Click("一键登录");
  application->Click("开标题序号");
  for (int slot = 1; slot <= 12; ++slot)
    EXPECT_EQ(desktop.WindowTitle(WindowOfSlot(slot)), std::to_string(slot)) << "slot " << slot;
}

}  // namespace
}  // namespace orvo::clients
