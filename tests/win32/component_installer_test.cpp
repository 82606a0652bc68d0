// The installation, run in this process with a host that records its message and turns the end
// of the process into an exception: the library is written to the temporary folder (a folder
// with spaces), registered with regsvr32, and the right message ends it.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/wide.h"
#include "plugin/win32/com_plugin.h"
#include "plugin/win32/component_installer.h"
#include "plugin/win32/embedded_component.h"
#include "win32_test_support.h"

namespace orvo::win32_tests {
namespace {

using namespace plugin::win32;
using platform::win32::Narrow;

struct ProcessEnded {
  int code;
};

struct Message {
  std::string text, title;
  int style = 0;
};

class ComponentInstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UnregisterComponent();
    // A folder of its own per test: a library loaded by an earlier test cannot be replaced.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    temp_ = FreshFolder(L"orvo install temp " + std::wstring(test->name(), test->name() + std::strlen(test->name())));
    settings_.library_file = Narrow(StandInPath());
    settings_.show_message = [this](const std::string& text, const std::string& title, int style) {
      messages_.push_back({text, title, style});
    };
    settings_.end_process = [](int code) { throw ProcessEnded{code}; };
  }
  void TearDown() override { UnregisterComponent(); }

  // Runs the installation with TMP pointing at the test's folder; the exit code it ended with.
  int Install() {
    ScopedEnvironment temp({{L"TMP", temp_}, {L"TEMP", temp_}});
    try {
      InstallComponent(settings_);
    } catch (const ProcessEnded& ended) {
      return ended.code;
    }
    return -1;
  }

  std::wstring temp_;
  InstallerSettings settings_;
  std::vector<Message> messages_;
};

TEST(ComponentInstallerPaths, TargetHasTwoSeparatorsAndTheCommandQuotesIt) {
  EXPECT_EQ(ComponentTargetPath("C:\\Temp\\"), "C:\\Temp\\\\dm.dll");
  EXPECT_EQ(ComponentTargetPath("C:\\Temp"), "C:\\Temp\\\\dm.dll");
  EXPECT_EQ(RegistrationCommand("regsvr32", "C:\\My Temp\\\\dm.dll"),
            "regsvr32 \"C:\\My Temp\\\\dm.dll\" -s");
}

TEST_F(ComponentInstallerTest, WritesRegistersAndAsksForARestart) {
  EXPECT_EQ(Install(), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "初始化完毕,请重新运行程序！");
  EXPECT_EQ(messages_[0].title, "初始化...");
  EXPECT_EQ(messages_[0].style, 64);
  const std::wstring written = temp_ + L"dm.dll";
  EXPECT_EQ(ReadFileBytes(written), ReadFileBytes(StandInPath()));
  // regsvr32 registered the written copy.
  EXPECT_EQ(RegisteredComponentPath(), written);
  auto plugin = ComPlugin::Create();
  ASSERT_TRUE(plugin);
  EXPECT_EQ(plugin->Ver(), "7.2450");
}

TEST_F(ComponentInstallerTest, ARegistrationToolThatCannotStartEndsWithTheFailureMessage) {
  settings_.registration_tool = "orvo-no-such-registration-tool";
  EXPECT_EQ(Install(), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "未能成功初始化,请关闭杀软或者使用管理员运行程序！");
  EXPECT_EQ(messages_[0].title, "初始化...");
  EXPECT_EQ(messages_[0].style, 16);
  EXPECT_TRUE(RegisteredComponentPath().empty());
}

// A program named like the tool in the current folder (or beside Orvo) is never run: the system's
// own tool is started by its full path. The planted program leaves a mark when it runs; whether
// the system's tool then registers the library is the first test's concern.
TEST_F(ComponentInstallerTest, APlantedRegistrationToolIsNeverRun) {
  const std::wstring planted_folder = FreshFolder(L"orvo planted tool");
  const std::wstring planted = planted_folder + L"regsvr32.exe";
  const std::wstring mark = planted_folder + L"ran.txt";
  ASSERT_TRUE(CopyFileW((ProgramFolder() + L"orvo_planted_tool.exe").c_str(), planted.c_str(),
                        FALSE));
  // The mark is what shows a run: the planted program leaves it when started.
  ASSERT_EQ(StartChild(L"\"" + planted + L"\"", planted_folder).Wait(), 0u);
  ASSERT_TRUE(FileExists(mark));
  ASSERT_TRUE(DeleteFileW(mark.c_str()));

  wchar_t previous[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW(planted_folder.c_str()));
  const int code = Install();
  SetCurrentDirectoryW(previous);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_FALSE(FileExists(mark));

  wchar_t system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(RegistrationProgram("regsvr32"),
            Narrow(std::wstring(system, length)) + "\\regsvr32.exe");
  EXPECT_EQ(RegistrationProgram("C:\\Tools\\reg.exe"), "C:\\Tools\\reg.exe");
}

TEST_F(ComponentInstallerTest, WithoutALibraryToInstallSaysSoAndNamesOrvosEngine) {
  settings_.library_file.clear();  // and this test program carries none
  EXPECT_EQ(Install(), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].text.find("dm.dmsoft"), std::string::npos);
  EXPECT_NE(messages_[0].text.find("--plugin=engine"), std::string::npos);
  EXPECT_EQ(messages_[0].style, 16);
  EXPECT_FALSE(FileExists(temp_ + L"dm.dll"));
  EXPECT_TRUE(RegisteredComponentPath().empty());
}

}  // namespace
}  // namespace orvo::win32_tests

namespace orvo::win32_tests {
namespace {

TEST(EmbeddedComponent, AProgramCarriesTheLibraryUnchanged) {
  const std::wstring out = FreshFolder(L"orvo embedded probe") + L"carried.dll";
  Child probe = StartChild(L"\"" + ProgramFolder() + L"orvo_embedded_probe.exe\" \"" + out + L"\"", L"");
  EXPECT_EQ(probe.Wait(), 0u);
  EXPECT_EQ(ReadFileBytes(out), ReadFileBytes(StandInPath()));
  // This test program carries nothing.
  EXPECT_TRUE(plugin::win32::EmbeddedComponent().empty());
}

}  // namespace
}  // namespace orvo::win32_tests
