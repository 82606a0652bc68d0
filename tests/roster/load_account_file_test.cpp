#include <gtest/gtest.h>

#include <filesystem>

#include "roster/account_file.h"
#include "roster/roster.h"
#include "support/temp_folder.h"
#include "support/test_app.h"
#include "text/text.h"
#include "text/utf8_path.h"

namespace orvo::roster {
namespace {

using testing::ProcessEnded;
using Cells = std::array<std::string, ui::kRosterColumns>;

class LoadAccountFileTest : public ::testing::Test {
 protected:
  void SetUp() override { text::SetAnsiCodePage("GBK"); }

  // Writes the account file (given as UTF-8, stored in the ANSI code page) and names it in
  // 编辑框1.
  void WriteAccounts(const std::string& utf8) {
    folder.Write("accounts.txt", text::ToAnsi(utf8));
    t.form().SetText("编辑框1", folder.File("accounts.txt"));
  }
  void Load() { t.app.Click("按钮_输入账号"); }
  std::vector<Cells> RowCells() {
    std::vector<Cells> cells;
    for (const ui::RosterRow& row : t.form().Rows()) cells.push_back(row.cells);
    return cells;
  }

  testing::TempFolder folder;
  testing::TestApp t;
};

TEST_F(LoadAccountFileTest, TwoLinesGiveTwoTickedRows) {
  WriteAccounts("a=1\r\nb=2");
  Load();
  EXPECT_EQ(RowCells(), (std::vector<Cells>{{"1", "a", "******", "主线", "未绑定"},
                                            {"2", "b", "******", "主线", "未绑定"}}));
  EXPECT_TRUE(t.form().IsTicked(0));
  EXPECT_TRUE(t.form().IsTicked(1));
  EXPECT_EQ(t.tables().SlotAccounts.Snapshot(), (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_TRUE(t.host.messages().empty());
}

TEST_F(LoadAccountFileTest, FilesSavedWithAByteOrderMarkReadInTheirEncoding) {
  std::string utf16 = "\xFF\xFE";
  for (char16_t unit : std::u16string(u"账号=密码\r\nb=2\r\n")) {
    utf16.push_back(static_cast<char>(unit & 0xff));
    utf16.push_back(static_cast<char>(unit >> 8));
  }
  for (const std::string& bytes : {std::string("\xEF\xBB\xBF账号=密码\r\nb=2\r\n"), utf16}) {
    folder.Write("accounts.txt", bytes);
    t.form().SetText("编辑框1", folder.File("accounts.txt"));
    Load();
    EXPECT_EQ(RowCells(), (std::vector<Cells>{{"1", "账号", "******", "主线", "未绑定"},
                                              {"2", "b", "******", "主线", "未绑定"}}));
    EXPECT_EQ(t.tables().SlotAccounts.Snapshot(), (std::vector<std::string>{"账号=密码", "b=2"}));
  }
}

TEST_F(LoadAccountFileTest, MaskHidesBothColumnsButSlotAccountsKeepsTheRealLines) {
  WriteAccounts("a=1\r\nb=2");
  t.form().SetChecked("选择框2", true);
  Load();
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(t.form().Cell(row, 1), kMaskText);
    EXPECT_EQ(t.form().Cell(row, 2), kMaskText);
  }
  EXPECT_EQ(t.tables().SlotAccounts.Snapshot(), (std::vector<std::string>{"a=1", "b=2"}));
}

TEST_F(LoadAccountFileTest, MaskIsDecidedWhenTheRowsAreMade) {
  WriteAccounts("a=1");
  Load();
  t.form().SetChecked("选择框2", true);
  EXPECT_EQ(t.form().Cell(0, 1), "a");
  Load();
  EXPECT_EQ(t.form().Cell(0, 1), kMaskText);
}

TEST_F(LoadAccountFileTest, FurtherFieldsAreIgnored) {
  WriteAccounts("a=1=x");
  Load();
  EXPECT_EQ(RowCells(), (std::vector<Cells>{{"1", "a", "******", "主线", "未绑定"}}));
  EXPECT_EQ(t.tables().SlotAccounts.Snapshot(), (std::vector<std::string>{"a=1=x"}));
}

TEST_F(LoadAccountFileTest, AnEmptyPasswordIsOneFieldAndEndsTheProgram) {
  WriteAccounts("a=");
  try {
    Load();
    FAIL() << "the program should have ended";
  } catch (const ProcessEnded& e) {
    EXPECT_EQ(e.code, 0);
  }
  ASSERT_EQ(t.host.messages().size(), 1u);
  EXPECT_EQ(t.host.messages()[0].text, "请输入正确的账号密码路径和格式！！");
  EXPECT_EQ(t.host.messages()[0].style, runtime::kIconInformation);
  EXPECT_EQ(t.form().RowCount(), 0);
}

TEST_F(LoadAccountFileTest, ASecondLineWithoutSeparatorKeepsTheFirstRowThenEnds) {
  WriteAccounts("a=1\r\nb");
  EXPECT_THROW(Load(), ProcessEnded);
  EXPECT_EQ(RowCells(), (std::vector<Cells>{{"1", "a", "******", "主线", "未绑定"}}));
  EXPECT_EQ(t.host.messages().size(), 1u);
}

TEST_F(LoadAccountFileTest, TrailingLineEndAndEmptyLinesMakeNoRow) {
  WriteAccounts("a=1\r\n\r\nb=2\n\nc=3\r\n");
  Load();
  ASSERT_EQ(t.form().RowCount(), 3);
  EXPECT_EQ(t.form().Cell(2, 0), "3");
  EXPECT_EQ(t.form().Cell(2, 1), "c");
  EXPECT_EQ(t.tables().SlotAccounts.Snapshot(), (std::vector<std::string>{"a=1", "b=2", "c=3"}));
}

TEST_F(LoadAccountFileTest, ChineseAccountsAreReadFromTheAnsiCodePage) {
  WriteAccounts("张三=密码1\r\n李四=mm");
  Load();
  EXPECT_EQ(t.form().Cell(0, 1), "张三");
  EXPECT_EQ(t.form().Cell(1, 1), "李四");
  EXPECT_EQ(t.tables().SlotAccounts.At(0), "张三=密码1");
}

TEST_F(LoadAccountFileTest, AMissingFileGivesAnEmptyRosterWithoutMessage) {
  WriteAccounts("a=1");
  Load();
  t.form().SetText("编辑框1", folder.File("missing.txt"));
  Load();
  EXPECT_EQ(t.form().RowCount(), 0);
  EXPECT_EQ(t.tables().SlotAccounts.Count(), 0u);
  EXPECT_TRUE(t.host.messages().empty());
}

// A file far larger than any account file (a picture or an archive chosen by mistake) is not
// read: reading it could take all the memory of the 32-bit program.
TEST_F(LoadAccountFileTest, AFileTooLargeToBeAnAccountFileIsNotReadAndTheOperatorIsTold) {
  WriteAccounts("a=1\r\nb=2");
  Load();
  ASSERT_EQ(t.form().RowCount(), 2);
  WriteAccounts("c=3\r\n");
  std::filesystem::resize_file(text::PathFromUtf8(folder.File("accounts.txt")),
                               kMaxAccountFileBytes + 1);
  Load();
  EXPECT_EQ(t.form().RowCount(), 0);
  EXPECT_EQ(t.tables().SlotAccounts.Count(), 0u);
  ASSERT_EQ(t.host.messages().size(), 1u);
  EXPECT_EQ(t.host.messages()[0].text, TooLargeAccountFileText(folder.File("accounts.txt")));
  EXPECT_EQ(t.host.messages()[0].style, runtime::kIconInformation);
}

TEST_F(LoadAccountFileTest, ReloadingReplacesRowsAndSlots) {
  WriteAccounts("a=1\r\nb=2\r\nc=3");
  Load();
  t.form().SetStatus(0, "成功");
  WriteAccounts("d=4");
  Load();
  EXPECT_EQ(RowCells(), (std::vector<Cells>{{"1", "d", "******", "主线", "未绑定"}}));
  EXPECT_EQ(t.tables().SlotAccounts.Snapshot(), (std::vector<std::string>{"d=4"}));
}

TEST_F(LoadAccountFileTest, OnlyTheFirst200AccountsAreServedAndTheOperatorIsTold) {
  std::string file;
  for (int i = 1; i <= 205; ++i) file += "u" + std::to_string(i) + "=p\r\n";
  WriteAccounts(file);
  Load();
  EXPECT_EQ(t.form().RowCount(), kMaxAccounts);
  EXPECT_EQ(t.tables().SlotAccounts.Count(), static_cast<std::size_t>(kMaxAccounts));
  EXPECT_EQ(t.form().Cell(199, 1), "u200");
  ASSERT_EQ(t.host.messages().size(), 1u);
  EXPECT_EQ(t.host.messages()[0].text, TooManyAccountsText(205));
  EXPECT_EQ(t.host.messages()[0].style, runtime::kIconInformation);
}

TEST_F(LoadAccountFileTest, ExactlyTwoHundredAccountsNeedNoMessage) {
  std::string file;
  for (int i = 1; i <= 200; ++i) file += "u" + std::to_string(i) + "=p\n";
  WriteAccounts(file);
  Load();
  EXPECT_EQ(t.form().RowCount(), 200);
  EXPECT_TRUE(t.host.messages().empty());
}

}  // namespace
}  // namespace orvo::roster
