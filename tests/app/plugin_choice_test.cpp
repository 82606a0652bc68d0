#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "text/file_io.h"
#include "runtime/host.h"
#include "app/plugin_choice.h"
#include "plugin/backend_registry.h"

namespace orvo::app {
namespace {

class PluginChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("orvo-plugin-choice-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Folder() const { return folder_.string(); }
  void WriteSettings(const std::string& bytes) {
    ASSERT_TRUE(text::WriteFileBytes(runtime::JoinPath(Folder(), kPluginSettingsFile), bytes));
  }

  std::filesystem::path folder_;
};

TEST_F(PluginChoiceTest, WithoutOptionOrFileTheComponentIsTheDefault) {
  EXPECT_EQ(ChoosePlugin({}, Folder()), "dm");
  WriteSettings(" \r\n");
  EXPECT_EQ(ChoosePlugin({"--other"}, Folder()), "dm");
}

TEST_F(PluginChoiceTest, TheSettingsFileChoosesWhenTheCommandLineDoesNot) {
  WriteSettings("engine\r\n");
  EXPECT_EQ(ChoosePlugin({}, Folder()), "engine");
  WriteSettings("\xEF\xBB\xBF" "engine\r\n");  // as Notepad saves "UTF-8"
  EXPECT_EQ(ChoosePlugin({}, Folder()), "engine");
}

TEST_F(PluginChoiceTest, TheCommandLineWinsInEitherFormAndTheLastOneCounts) {
  WriteSettings("engine");
  struct Case {
    std::vector<std::string> args;
    std::string chosen;
  };
  const Case cases[] = {
      {{"--plugin", "test"}, "test"},
      {{"--plugin=dm"}, "dm"},
      {{"--plugin=engine", "--plugin", "test"}, "test"},
      {{"--plugin"}, "engine"},       // no value: the file decides
      {{"--pluginx=test"}, "engine"},  // not the option
  };
  for (const Case& c : cases) EXPECT_EQ(ChoosePlugin(c.args, Folder()), c.chosen) << c.args.back();
}

TEST(UnknownPluginText, NamesTheChosenNameEveryBackendAndTheDefault) {
  const std::string text = UnknownPluginText("engin");
  const std::string head = "没有名为“engin”的自动化后端（可用的有：", tail = "），改用默认的 dm。";
  ASSERT_TRUE(text.starts_with(head) && text.ends_with(tail)) << text;
  const std::string list = text.substr(head.size(), text.size() - head.size() - tail.size());
  std::vector<std::string> named;
  for (std::size_t begin = 0;;) {
    const std::size_t end = list.find("、", begin);
    named.push_back(list.substr(begin, end - begin));
    if (end == std::string::npos) break;
    begin = end + std::string("、").size();
  }
  EXPECT_THAT(named, ::testing::IsSupersetOf({"engine", "test"})) << text;
  EXPECT_THAT(named, ::testing::Not(::testing::Contains(""))) << text;
  EXPECT_EQ(named, plugin::PluginBackendNames()) << text;
}

}  // namespace
}  // namespace orvo::app
