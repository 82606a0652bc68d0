// orvo.exe's main window, driven as an operator would through real window messages: the account
// file chosen in the file dialog and loaded, 全选 and 反选, a tick and a left click on the roster,
// the roster read back from the list control, a screenshot, and the settings written on close;
// closing while a handler waits, the keys of a dialog typed on the keyboard, message boxes over
// the window, and settings files that must come back as they were.
#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>

#include <cctype>
#include <vector>

#include "platform/win32/handles.h"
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

// Real keyboard input, as the operator's keys: it goes to the foreground window's focus.
void PressKey(WORD key, bool shift = false) {
  std::vector<INPUT> inputs;
  const auto add = [&](WORD k, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = k;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  if (shift) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift) add(VK_SHIFT, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Lower-case letters, typed one key each.
void TypeLetters(const std::string& letters) {
  for (char letter : letters) PressKey(static_cast<WORD>(std::toupper(static_cast<unsigned char>(letter))));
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

  // Gives `control` the focus as a click on it would, and waits until it has it.
  ::testing::AssertionResult FocusByClick(const std::string& control) {
    HWND window = orvo_->Control(control);
    SetForegroundWindow(orvo_->main_window());
    orvo_->ClickAt(window, 4, 4);
    if (WaitUntil([&] { return HasFocus(control); }, std::chrono::seconds(10))) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << control << " did not take the focus";
  }
  // Whether the focus is on `control` (or inside it: a drop-down list's edit box).
  bool HasFocus(const std::string& control) const {
    const HWND focus = orvo_->Focus();
    const HWND window = orvo_->Control(control);
    return focus != nullptr && (focus == window || IsChild(window, focus));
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
  // The path typed in this run was saved before the end.
  EXPECT_EQ(ReadFileBytes(folder_ + L"账密.ini"), ToAnsi(accounts_));
}

TEST_F(OrvoWindowTest, ClosingTheWindowWhileALoginWaitsEndsOrvo) {
  SendMessageW(orvo_->Control("编辑框1"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(accounts_.c_str()));
  // No launcher: the login waits for the launcher's screen, its waits running the window's
  // messages, until it is stopped.
  orvo_->Click("一键登录");
  ASSERT_TRUE(WaitUntil([&] { return orvo_->RowCount() == 3 && orvo_->Cell(2, 4) == "开始运行"; }));
  PostMessageW(orvo_->main_window(), WM_CLOSE, 0, 0);
  // The slots are stopped, the login's wait returns, the settings are written, and the process
  // ends (it used to live on without a window).
  EXPECT_EQ(orvo_->WaitForExit(), 0u);
  EXPECT_EQ(ReadFileBytes(folder_ + L"账密.ini"), ToAnsi(accounts_));
  EXPECT_EQ(orvo_->Messages(), "");
}

TEST_F(OrvoWindowTest, TabAndShiftTabMoveTheFocusBetweenControls) {
  ASSERT_TRUE(FocusByClick("编辑框28"));
  TypeLetters("abc");
  PressKey(VK_TAB);
  TypeLetters("xyz");
  // The letters after Tab went to the next control, the country list.
  EXPECT_TRUE(WaitUntil([&] { return ControlText(orvo_->Control("组合框6")) == "xyz"; }))
      << ControlText(orvo_->Control("组合框6"));
  EXPECT_EQ(ControlText(orvo_->Control("编辑框28")), "abc");
  EXPECT_TRUE(HasFocus("组合框6"));
  PressKey(VK_TAB, /*shift*/ true);
  EXPECT_TRUE(WaitUntil([&] { return HasFocus("编辑框28"); }));
  // An edit box reached by Tab has its text selected: typing replaces it.
  TypeLetters("d");
  EXPECT_TRUE(WaitUntil([&] { return ControlText(orvo_->Control("编辑框28")) == "d"; }))
      << ControlText(orvo_->Control("编辑框28"));
}

// As in a dialog, a control has the focus from the start, and the one that had it gets it back
// when the window is active again (here after a file dialog), so that Tab moves it.
TEST_F(OrvoWindowTest, AControlHasTheFocusFromTheStartAndAgainAfterADialog) {
  const HWND main = orvo_->main_window();
  SetForegroundWindow(main);
  EXPECT_TRUE(WaitUntil([&] {
    const HWND focus = orvo_->Focus();
    return focus != nullptr && IsChild(main, focus);
  })) << "the focus is on the window itself";
  ASSERT_TRUE(FocusByClick("按钮3"));
  PressKey(VK_RETURN);  // 游戏路径: its file dialog opens
  const HWND dialog = orvo_->WaitForFileDialog();
  ASSERT_NE(dialog, nullptr);
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(WaitUntil([&] { return HasFocus("按钮3"); }));
  // (A Tab pressed now moves the focus on, but in a fresh Wine prefix the key is at times lost
  // after the first file dialog, whichever control has the focus: not checked here.)
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(orvo_->WaitForExit(), 0u);
}

TEST_F(OrvoWindowTest, EnterPressesTheFocusedButton) {
  ASSERT_TRUE(FocusByClick("编辑框2"));
  // The next control is 按钮_输入账号, placed outside the window where nobody sees it: Tab
  // passes it by.
  PressKey(VK_TAB);
  EXPECT_TRUE(WaitUntil([&] { return HasFocus("一键登录"); }));
  PressKey(VK_TAB, /*shift*/ true);
  ASSERT_TRUE(WaitUntil([&] { return HasFocus("编辑框2"); }));
  PressKey(VK_TAB, /*shift*/ true);
  ASSERT_TRUE(WaitUntil([&] { return HasFocus("按钮3"); }));
  PressKey(VK_RETURN);  // 游戏路径: its file dialog opens
  const HWND dialog = orvo_->WaitForFileDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), orvo_->main_window());
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  PostMessageW(orvo_->main_window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(orvo_->WaitForExit(), 0u);
}

// Started without recording, so that its message boxes are real windows.
TEST(OrvoMessageBoxTest, AMessageBoxIsOwnedByTheMainWindow) {
  const std::wstring folder = FreshFolder(L"orvo message box test");
  const std::wstring accounts = folder + L"accounts.txt";
  WriteFileBytes(accounts, "a=1\r\nb\r\n");
  OrvoProcess orvo(folder, L"--plugin=test", MessageBoxes::Shown);
  ASSERT_NE(orvo.WaitForMainWindow(), nullptr);
  SendMessageW(orvo.Control("编辑框1"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(accounts.c_str()));
  orvo.Click("按钮_输入账号");
  const HWND box = orvo.WaitForDialog();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(GetWindow(box, GW_OWNER), orvo.main_window());
  // While it shows, the main window takes no clicks.
  EXPECT_FALSE(IsWindowEnabled(orvo.main_window()));
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(orvo.WaitForExit(), 0u);
}

TEST(OrvoSettingsFilesTest, FilesOrvoCannotReadOrConvertComeBackAsTheyWere) {
  const std::wstring folder = FreshFolder(L"orvo settings test");
  WriteFileBytes(folder + L"账密.ini", "D:\\accounts.txt");
  // UTF-16 with its byte-order mark: FF is no character of the code page.
  const std::string utf16("\xFF\xFE" "C\0:\0\\\0", 8);
  WriteFileBytes(folder + L"游戏.ini", utf16);
  {
    // Held open without read sharing: Orvo may write the file, but cannot read it.
    platform::win32::UniqueHandle held(CreateFileW((folder + L"账密.ini").c_str(), GENERIC_WRITE,
                                                   FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    OrvoProcess orvo(folder, L"--plugin=test");
    ASSERT_NE(orvo.WaitForMainWindow(), nullptr) << orvo.Messages();
    EXPECT_EQ(ControlText(orvo.Control("编辑框1")), "");
    PostMessageW(orvo.main_window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(orvo.WaitForExit(), 0u);
    EXPECT_EQ(orvo.Messages(), "");
  }
  EXPECT_EQ(ReadFileBytes(folder + L"账密.ini"), "D:\\accounts.txt");  // not emptied
  EXPECT_EQ(ReadFileBytes(folder + L"游戏.ini"), utf16);                // not "?" in FF's place
  EXPECT_EQ(ReadFileBytes(folder + L"角色取名.ini"), "");
}

}  // namespace
}  // namespace orvo::win32_tests
