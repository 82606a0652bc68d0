#include <gtest/gtest.h>

#include "app/settings_files.h"
#include "support/temp_folder.h"
#include "support/test_app.h"
#include "text/text.h"

namespace orvo::app {
namespace {

class SettingsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text::SetAnsiCodePage("GBK");
    t.host.SetCurrentDirectory(start.path());
  }
  testing::TempFolder start;
  testing::TestApp t;
};

TEST_F(SettingsFilesTest, FirstStartInAnEmptyFolderCreatesThreeEmptyFiles) {
  t.app.WindowCreated();
  for (const char* box : {"编辑框1", "编辑框2", "编辑框28"}) EXPECT_EQ(t.form().Text(box), "") << box;
  t.app.WindowDestroyed();
  for (const SettingsFile& s : kSettingsFiles) EXPECT_EQ(start.Read(s.file), "") << s.file;
}

TEST_F(SettingsFilesTest, FilesAreReadIntoTheirBoxesFromTheAnsiCodePage) {
  start.Write("账密.ini", text::ToAnsi("D:\\号\\accounts.txt"));
  start.Write("游戏.ini", "C:\\game\\launcher.exe");
  start.Write("角色取名.ini", text::ToAnsi("小龙"));
  t.app.WindowCreated();
  EXPECT_EQ(t.form().Text("编辑框1"), "D:\\号\\accounts.txt");
  EXPECT_EQ(t.form().Text("编辑框2"), "C:\\game\\launcher.exe");
  EXPECT_EQ(t.form().Text("编辑框28"), "小龙");
  EXPECT_EQ(t.tables().StartDirectory(), start.path());
}

TEST_F(SettingsFilesTest, BoxesAreWrittenWholeInAnsiWithoutLineEnd) {
  t.app.WindowCreated();
  t.form().SetText("编辑框28", "小龙");
  t.form().SetText("编辑框2", "a b\r\nc");
  t.app.WindowDestroyed();
  EXPECT_EQ(start.Read("角色取名.ini"), std::string("\xD0\xA1\xC1\xFA"));  // 小龙 in GBK
  EXPECT_EQ(start.Read("游戏.ini"), "a b\r\nc");
}

TEST_F(SettingsFilesTest, APathChosenWithTheButtonIsBackAtTheNextStart) {
  t.app.WindowCreated();
  t.host.QueueDialogAnswer("/data/accounts.txt");
  t.app.Click("按钮1");
  t.app.WindowDestroyed();

  testing::TestApp next;
  next.host.SetCurrentDirectory(start.path());
  next.app.WindowCreated();
  EXPECT_EQ(next.form().Text("编辑框1"), "/data/accounts.txt");
}

TEST_F(SettingsFilesTest, FilesGoToTheStartFolderEvenAfterTheCurrentDirectoryChanged) {
  testing::TempFolder elsewhere;
  t.app.WindowCreated();
  t.form().SetText("编辑框1", "accounts.txt");
  t.host.SetCurrentDirectory(elsewhere.path());
  t.app.WindowDestroyed();
  EXPECT_EQ(start.Read("账密.ini"), "accounts.txt");
  EXPECT_FALSE(elsewhere.Exists("账密.ini"));
}

}  // namespace
}  // namespace orvo::app
