// orvo.exe's main window, driven as an operator would through real window messages: the account
// file chosen in the file dialog and loaded, 全选 and 反选, a tick and a left click on the roster,
// the roster read back from the list control, a screenshot, and the settings written on close.
#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>

#include "platform/win32/wide.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/window_handle.h"
#include "orvo_process.h"
#include "roster/account_file.h"
#include "vision/png.h"

namespace orvo::win32_tests {
namespace {

using platform::win32::Narrow;

// A control's text as the control itself holds it (GetWindowText does not ask another
// process's control).
std::string ControlText(HWND control) {
  wchar_t text[1024] = {};
  SendMessageW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
  return Narrow(text);
}

class OrvoWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshFolder(L"orvo window test");
    accounts_ = folder_ + L"账号 列表.txt";
    WriteFileBytes(accounts_, ToAnsi(L"a=1\r\nb=2\r\n张三=密码\r\n"));
    orvo_.emplace(folder_, L"--plugin=test");
    ASSERT_NE(orvo_->WaitForMainWindow(), nullptr) << orvo_->Messages();
  }

  std::vector<bool> Ticks() const {
    std::vector<bool> ticks;
    for (int row = 0; row < orvo_->RowCount(); ++row) ticks.push_back(orvo_->Ticked(row));
    return ticks;
  }
  // The window's changes arrive through its queue, so the test waits for them to show.
  ::testing::AssertionResult TicksBecome(const std::vector<bool>& expected) const {
    if (WaitUntil([&] { return Ticks() == expected; }, std::chrono::seconds(10))) {
      return ::testing::AssertionSuccess();
    }
    std::string shown;
    for (bool tick : Ticks()) shown += tick ? "1" : "0";
    return ::testing::AssertionFailure() << "ticks shown: " << shown;
  }

  void ChooseAccountFileInTheDialog() {
    orvo_->Click("按钮1");
    HWND dialog = orvo_->WaitForFileDialog();
    ASSERT_NE(dialog, nullptr);
    // The file name box of the dialog (a combo box in the explorer style, an edit otherwise).
    HWND name_box = GetDlgItem(dialog, cmb13);
    if (!name_box) name_box = GetDlgItem(dialog, edt1);
    ASSERT_NE(name_box, nullptr);
    SendMessageW(name_box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(accounts_.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    ASSERT_TRUE(WaitUntil([&] { return ControlText(orvo_->Control("编辑框1")) == Narrow(accounts_); }))
        << ControlText(orvo_->Control("编辑框1"));
  }

  void SaveScreenshot() {
    RECT frame{};
    GetWindowRect(orvo_->main_window(), &frame);
    platform::win32::Win32Desktop desktop;
    vision::Image image;
    ASSERT_TRUE(desktop.Capture(0, {frame.left, frame.top, frame.right - 1, frame.bottom - 1}, image));
    const std::wstring folder = ProgramFolder() + L"..\\..\\screenshots\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_TRUE(vision::WritePng(image, Narrow(folder + L"main_window.png")));
  }

  std::wstring folder_, accounts_;
  std::optional<OrvoProcess> orvo_;
};

TEST_F(OrvoWindowTest, TheWindowHasItsTitlePlaceAndSize) {
  wchar_t title[64] = {};
  GetWindowTextW(orvo_->main_window(), title, 64);
  EXPECT_EQ(Narrow(title), "Orvo专用V1.0");
  RECT frame{};
  GetWindowRect(orvo_->main_window(), &frame);
  EXPECT_EQ(frame.left, 50);
  EXPECT_EQ(frame.top, 50);
  EXPECT_EQ(frame.right - frame.left, 319);
  EXPECT_EQ(frame.bottom - frame.top, 641);
  // A control outside the visible area exists all the same; page controls sit on the tab control.
  EXPECT_NE(orvo_->Control("按钮_输入账号"), nullptr);
  RECT tab{}, page_control{};
  GetWindowRect(orvo_->Control("选择夹1"), &tab);
  GetWindowRect(orvo_->Control("起号"), &page_control);
  EXPECT_GT(page_control.top, tab.top);
  EXPECT_TRUE(IsWindowVisible(orvo_->Control("起号")));
  EXPECT_FALSE(IsWindowVisible(orvo_->Control("装改")));  // page 2
}

TEST_F(OrvoWindowTest, LoadsTheRosterAndTicksThroughRealClicks) {
  ChooseAccountFileInTheDialog();
  orvo_->Click("按钮_输入账号");
  ASSERT_TRUE(WaitUntil([&] { return orvo_->RowCount() == 3; }));
  // The roster never shows a password.
  const std::string hidden = roster::kPasswordMask;
  const std::vector<std::vector<std::string>> rows = {
      {"1", "a", hidden, "主线", "未绑定"},
      {"2", "b", hidden, "主线", "未绑定"},
      {"3", "张三", hidden, "主线", "未绑定"},
  };
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 5; ++column) {
      EXPECT_EQ(orvo_->Cell(row, column), rows[row][column]) << row << "," << column;
    }
  }
  EXPECT_TRUE(TicksBecome({true, true, true}));

  orvo_->Click("选择框1");  // 全选 set: every row ticked
  EXPECT_TRUE(TicksBecome({true, true, true}));
  orvo_->Click("选择框1");  // 全选 cleared: every row unticked
  EXPECT_TRUE(TicksBecome({false, false, false}));

  // A click on the second row's check box ticks that row alone.
  const RECT second = orvo_->RowRect(1);
  orvo_->ClickAt(orvo_->Control("超级列表框1"), second.left + 8, (second.top + second.bottom) / 2);
  EXPECT_TRUE(TicksBecome({false, true, false}));

  orvo_->Click("按钮8");  // 反选
  EXPECT_TRUE(TicksBecome({true, false, true}));

  // A left click elsewhere on the third row selects it, and the roster's click inverts its tick.
  const RECT third = orvo_->RowRect(2);
  orvo_->ClickAt(orvo_->Control("超级列表框1"), third.left + 200, (third.top + third.bottom) / 2);
  EXPECT_TRUE(TicksBecome({true, false, false}));

  SaveScreenshot();

  PostMessageW(orvo_->main_window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(orvo_->WaitForExit(), 0u);
  // Closing wrote the settings files, the account file's path in the ANSI code page.
  EXPECT_EQ(ReadFileBytes(folder_ + L"账密.ini"), ToAnsi(accounts_));
  EXPECT_EQ(orvo_->Messages(), "");
}

TEST_F(OrvoWindowTest, StopRunsNestedInsideARunningOneClickLogin) {
  SendMessageW(orvo_->Control("编辑框1"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(accounts_.c_str()));
  // No launcher and no client: the login waits for the launcher's screen until stopped, its
  // waits running the window's messages meanwhile.
  orvo_->Click("一键登录");
  ASSERT_TRUE(WaitUntil([&] { return orvo_->RowCount() == 3 && orvo_->Cell(2, 4) == "开始运行"; }));
  orvo_->Click("全部停止");
  EXPECT_TRUE(WaitUntil([&] {
    return orvo_->Cell(0, 4) == "停止" && orvo_->Cell(1, 4) == "停止" && orvo_->Cell(2, 4) == "停止";
  })) << orvo_->Cell(0, 4) << " " << orvo_->Cell(1, 4) << " " << orvo_->Cell(2, 4);
  // The login has ended: the window still answers and closes normally.
  PostMessageW(orvo_->main_window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(orvo_->WaitForExit(), 0u);
  EXPECT_EQ(orvo_->Messages(), "");
}

TEST_F(OrvoWindowTest, AMalformedAccountLineShowsTheMessageAndEnds) {
  WriteFileBytes(accounts_, ToAnsi(L"a=1\r\nb\r\n"));
  SendMessageW(orvo_->Control("编辑框1"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(accounts_.c_str()));
  orvo_->Click("按钮_输入账号");
  EXPECT_EQ(orvo_->WaitForExit(), 0u);
  EXPECT_EQ(orvo_->Messages(), "64\tOrvo专用V1.0\t请输入正确的账号密码路径和格式！！\n");
}

}  // namespace
}  // namespace orvo::win32_tests
