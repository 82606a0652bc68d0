#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#ifdef __linux__
#include <sys/resource.h>

#include <csignal>
#endif

#include "app/settings_files.h"
#include "support/temp_folder.h"
#include "support/test_app.h"
#include "text/text.h"
#include "text/utf8_path.h"
#include "ui/controls.h"

namespace orvo::app {
namespace {

class SettingsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text::SetAnsiCodePage("GBK");
    t.host.SetCurrentDirectory(start.path());
  }
  // The names in the start folder: nothing but the settings files may be left there.
  std::set<std::string> FolderNames() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(text::PathFromUtf8(start.path())))
      names.insert(text::Utf8FromPath(entry.path().filename()));
    return names;
  }
  static std::set<std::string> SettingsFileNames() {
    std::set<std::string> names;
    for (const SettingsFile& s : kSettingsFiles) names.insert(s.file);
    return names;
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

// Notepad's "UTF-8" and "Unicode" put a byte-order mark before the text: the boxes show the text
// without it. A box then changed is written in the code page, as always.
TEST_F(SettingsFilesTest, FilesSavedWithAByteOrderMarkAreReadInTheirEncoding) {
  start.Write("账密.ini", "\xEF\xBB\xBF" "D:\\号\\accounts.txt");
  start.Write("游戏.ini", std::string("\xFF\xFE" "C\0:\0\\\0", 8));
  start.Write("角色取名.ini", "\xEF\xBB\xBF" "小龙");
  t.app.WindowCreated();
  EXPECT_EQ(t.form().Text("编辑框1"), "D:\\号\\accounts.txt");
  EXPECT_EQ(t.form().Text("编辑框2"), "C:\\");
  EXPECT_EQ(t.form().Text("编辑框28"), "小龙");
  t.form().SetText("编辑框28", "小虎");
  t.app.WindowDestroyed();
  EXPECT_EQ(start.Read("角色取名.ini"), text::ToAnsi("小虎"));
  EXPECT_EQ(start.Read("账密.ini"), "\xEF\xBB\xBF" "D:\\号\\accounts.txt");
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


TEST_F(SettingsFilesTest, UnchangedValuesGoBackByteForByte) {
  // Bytes that do not convert from the code page, or not back to the same bytes, survive a start
  // and an exit untouched.
  const std::string contents[] = {
      std::string("\xFF\xFE" "C\0:\0\\\0", 8),  // UTF-16 with its byte-order mark
      "D:\\\x81",                                // a lead byte with nothing after it
      "\xD0\xA1\xC1\xFA\r\n",                       // 小龙 in GBK, and a line end
      "\x80\xFF plain",
      "\xEF\xBB\xBF" "D:\\号",                    // UTF-8 with its byte-order mark
  };
  for (const std::string& bytes : contents) {
    testing::TestApp app;
    app.host.SetCurrentDirectory(start.path());
    for (const SettingsFile& s : kSettingsFiles) start.Write(s.file, bytes);
    app.app.WindowCreated();
    app.app.WindowDestroyed();
    for (const SettingsFile& s : kSettingsFiles) EXPECT_EQ(start.Read(s.file), bytes) << s.file;
    EXPECT_TRUE(app.host.messages().empty());
  }
}

TEST_F(SettingsFilesTest, AChangedValueIsWrittenAndTheOthersKeepTheirBytes) {
  start.Write("账密.ini", "\xFF\xFEold");
  start.Write("游戏.ini", "\xFF\xFEold");
  t.app.WindowCreated();
  t.form().SetText("编辑框1", "D:\\号\\accounts.txt");
  t.app.WindowDestroyed();
  EXPECT_EQ(start.Read("账密.ini"), text::ToAnsi("D:\\号\\accounts.txt"));
  EXPECT_EQ(start.Read("游戏.ini"), "\xFF\xFEold");
  EXPECT_EQ(FolderNames(), SettingsFileNames());  // no temporary file left behind
}

TEST_F(SettingsFilesTest, AValueTheCodePageCannotHoldIsSaidAndTheOldFileKept) {
  start.Write("角色取名.ini", text::ToAnsi("小龙"));
  t.app.WindowCreated();
  t.form().SetText("编辑框28", "小龙😀");  // no emoji in GBK
  t.form().SetText("编辑框2", "C:\\game\\launcher.exe");
  t.app.WindowDestroyed();
  EXPECT_EQ(start.Read("角色取名.ini"), text::ToAnsi("小龙"));
  EXPECT_EQ(start.Read("游戏.ini"), "C:\\game\\launcher.exe");  // the others are saved
  const auto messages = t.host.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, UnwritableSettingText("角色取名.ini"));
  EXPECT_EQ(messages[0].title, ui::kMainWindowTitle);
  EXPECT_EQ(messages[0].style, runtime::kIconWarning);
}

TEST_F(SettingsFilesTest, AFileThatCouldNotBeReadIsLeftAloneUnlessItsBoxChanged) {
  start.Write("账密.ini", "accounts.txt");
  start.Write("游戏.ini", "launcher.exe");
  LoadedSettings loaded;
  loaded[0] = {std::nullopt, /*unreadable*/ true, ""};
  loaded[1] = {std::nullopt, /*unreadable*/ true, ""};
  loaded[2] = {std::nullopt, false, ""};
  ui::Form form;
  form.SetText("编辑框2", "typed.exe");
  WriteSettingsFiles(form, start.path(), loaded, t.host);
  EXPECT_EQ(start.Read("账密.ini"), "accounts.txt");  // never emptied
  EXPECT_EQ(start.Read("游戏.ini"), "typed.exe");     // the operator's new value wins
  EXPECT_EQ(start.Read("角色取名.ini"), "");            // a missing file is made
  EXPECT_TRUE(t.host.messages().empty());
}

TEST_F(SettingsFilesTest, AFolderInTheFilesPlaceIsNeitherReadNorReplaced) {
  std::filesystem::create_directory(text::PathFromUtf8(start.File("游戏.ini")));
  t.app.WindowCreated();
  t.app.WindowDestroyed();
  EXPECT_TRUE(std::filesystem::is_directory(text::PathFromUtf8(start.File("游戏.ini"))));
  EXPECT_TRUE(t.host.messages().empty());
}

TEST_F(SettingsFilesTest, AMalformedAccountFileStillSavesTheSettingsBeforeTheEnd) {
  start.Write("accounts.txt", "a=1\r\nb\r\n");
  t.app.WindowCreated();
  t.form().SetText("编辑框1", start.File("accounts.txt"));
  t.form().SetText("编辑框2", "C:\\game\\launcher.exe");
  try {
    t.app.Click("按钮_输入账号");
    ADD_FAILURE() << "the program did not end";
  } catch (const testing::ProcessEnded& ended) {
    EXPECT_EQ(ended.code, 0);
  }
  EXPECT_EQ(start.Read("账密.ini"), text::ToAnsi(start.File("accounts.txt")));
  EXPECT_EQ(start.Read("游戏.ini"), "C:\\game\\launcher.exe");
  const auto messages = t.host.messages();
  ASSERT_EQ(messages.size(), 1u);  // the account file's message, and only it
  EXPECT_EQ(messages[0].text, "请输入正确的账号密码路径和格式！！");
  // Written once: the window going away afterwards changes nothing.
  start.Write("游戏.ini", "changed on the disk");
  t.app.WindowDestroyed();
  EXPECT_EQ(start.Read("游戏.ini"), "changed on the disk");
}

#ifdef __linux__
// A disk that fills up while a file is written: the file size limit makes writes past a few bytes
// fail, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};

TEST_F(SettingsFilesTest, AWriteThatFailsKeepsTheOldFileWholeAndIsSaid) {
  start.Write("账密.ini", "D:\\old\\accounts.txt");
  t.app.WindowCreated();
  t.form().SetText("编辑框1", "D:\\a\\much\\longer\\path\\to\\the\\accounts.txt");
  {
    const FileSizeLimit full_disk(4);
    t.app.WindowDestroyed();
  }
  EXPECT_EQ(start.Read("账密.ini"), "D:\\old\\accounts.txt");
  EXPECT_EQ(FolderNames(), SettingsFileNames());  // no fragment left behind
  const auto messages = t.host.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, FailedSettingWriteText("账密.ini", start.path()));
}
#endif

}  // namespace
}  // namespace orvo::app
