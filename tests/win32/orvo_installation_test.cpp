// The component's installation through orvo.exe itself, with the stand-in library as the one to
// install: missing → installed with regsvr32 → message → the next start passes; another version
// → installed again; nothing to install → a clear message naming Orvo's own engine.
#include <gtest/gtest.h>

#include <algorithm>

#include "orvo_process.h"

namespace orvo::win32_tests {
namespace {

constexpr char kInstalled[] = "64\t初始化...\t初始化完毕,请重新运行程序！\n";

class OrvoInstallationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UnregisterComponent();
    folder_ = FreshFolder(L"orvo installation test");
    // The temporary folder has a space in its name: regsvr32's command line must quote it.
    temp_ = FreshFolder(L"orvo installation temp");
  }
  void TearDown() override { UnregisterComponent(); }

  // One run of orvo.exe with the stand-in as the library to install.
  struct Run {
    std::optional<DWORD> exit_code;
    bool window_shown = false;
  };
  Run Start(std::optional<std::wstring> version, std::optional<std::wstring> library,
            const std::wstring& args = L"") {
    ScopedEnvironment environment({{L"TMP", temp_},
                                   {L"TEMP", temp_},
                                   {L"ORVO_STANDIN_VERSION", version},
                                   {L"ORVO_COMPONENT_LIBRARY", library}});
    OrvoProcess orvo(folder_, args);
    Run run;
    if (HWND window = orvo.WaitForMainWindow()) {
      run.window_shown = true;
      PostMessageW(window, WM_CLOSE, 0, 0);
    }
    run.exit_code = orvo.WaitForExit();
    messages_ = orvo.Messages();
    return run;
  }

  std::wstring folder_, temp_;
  std::string messages_;
};

TEST_F(OrvoInstallationTest, AMissingComponentIsInstalledAndTheNextStartPasses) {
  Run first = Start(std::nullopt, StandInPath());
  EXPECT_EQ(first.exit_code, 0u);
  EXPECT_FALSE(first.window_shown);
  EXPECT_EQ(messages_, kInstalled);
  EXPECT_EQ(ReadFileBytes(temp_ + L"dm.dll"), ReadFileBytes(StandInPath()));
  EXPECT_EQ(RegisteredComponentPath(), temp_ + L"dm.dll");

  Run second = Start(std::nullopt, StandInPath());
  EXPECT_EQ(second.exit_code, 0u);
  EXPECT_TRUE(second.window_shown);
  EXPECT_EQ(messages_, kInstalled);  // nothing added
}

TEST_F(OrvoInstallationTest, AnotherVersionIsInstalledAgain) {
  ASSERT_TRUE(RegisterComponent(StandInPath()));
  Run run = Start(L"7.2449", StandInPath());
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_FALSE(run.window_shown);
  EXPECT_EQ(messages_, kInstalled);
  EXPECT_EQ(RegisteredComponentPath(), temp_ + L"dm.dll");
}

TEST_F(OrvoInstallationTest, WithoutALibraryToInstallItSaysHowToUseOrvosEngine) {
  Run run = Start(std::nullopt, std::nullopt);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_FALSE(run.window_shown);
  EXPECT_EQ(messages_.rfind("16\t初始化...\t", 0), 0u) << messages_;
  EXPECT_NE(messages_.find("--plugin=engine"), std::string::npos) << messages_;
  EXPECT_TRUE(RegisteredComponentPath().empty());
}

TEST_F(OrvoInstallationTest, AnUnknownBackendFallsBackToTheComponentSayingSo) {
  ASSERT_TRUE(RegisterComponent(StandInPath()));
  Run run = Start(std::nullopt, StandInPath(), L"--plugin=no-such-backend");
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_TRUE(run.window_shown);
  // Said once, with the names there are.
  EXPECT_EQ(std::count(messages_.begin(), messages_.end(), '\n'), 1) << messages_;
  EXPECT_NE(messages_.find("no-such-backend"), std::string::npos) << messages_;
  EXPECT_NE(messages_.find("dm、engine、test"), std::string::npos) << messages_;
  EXPECT_EQ(messages_.find("初始化"), std::string::npos) << messages_;
}

TEST_F(OrvoInstallationTest, OrvosOwnEngineNeedsNoComponent) {
  Run chosen_by_option = Start(std::nullopt, std::nullopt, L"--plugin=engine");
  EXPECT_EQ(chosen_by_option.exit_code, 0u);
  EXPECT_TRUE(chosen_by_option.window_shown);
  WriteFileBytes(folder_ + L"引擎.ini", "engine\r\n");
  Run chosen_by_file = Start(std::nullopt, std::nullopt);
  EXPECT_EQ(chosen_by_file.exit_code, 0u);
  EXPECT_TRUE(chosen_by_file.window_shown);
  EXPECT_EQ(messages_, "");
  EXPECT_TRUE(RegisteredComponentPath().empty());
}

}  // namespace
}  // namespace orvo::win32_tests
