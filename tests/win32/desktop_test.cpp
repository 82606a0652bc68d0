// Win32Desktop against a real program of ours: started from a folder with spaces, found among the
// processes and windows, retitled, captured, given input, and ended.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win32/wide.h"
#include "platform/win32/win32_desktop.h"
#include "plugin/plugin.h"
#include "platform/win32/window_handle.h"
#include "win32_test_support.h"

namespace orvo::win32_tests {
namespace {

using platform::InputEvent;
using platform::win32::Narrow;
using platform::win32::ToHwnd;
using platform::win32::Win32Desktop;
using Kind = InputEvent::Kind;

constexpr char kHelperName[] = "orvo_test_window.exe";

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both the program's folder and its working folder have spaces in their names.
    program_folder_ = FreshFolder(L"orvo desktop program");
    work_folder_ = FreshFolder(L"orvo desktop work");
    const std::wstring helper = program_folder_ + L"orvo_test_window.exe";
    ASSERT_TRUE(CopyFileW((ProgramFolder() + L"orvo_test_window.exe").c_str(), helper.c_str(), FALSE));
    const auto pid = desktop_.StartProgram(Narrow(helper), Narrow(work_folder_), true);
    ASSERT_TRUE(pid.has_value());
    pid_ = *pid;
    ASSERT_TRUE(WaitUntil([&] { return FileExists(work_folder_ + L"started.txt"); }));
    ASSERT_TRUE(WaitUntil([&] { return MainWindow() != 0; }));
  }
  void TearDown() override {
    if (pid_ != 0) desktop_.TerminateProcess(pid_, 0);
  }

  std::optional<platform::WindowInfo> WindowOfClass(const std::string& class_name) {
    for (const auto& window : desktop_.TopLevelWindows()) {
      if (window.pid == pid_ && window.class_name == class_name) return window;
    }
    return std::nullopt;
  }
  plugin::WindowHandle MainWindow() {
    auto window = WindowOfClass("OrvoTestWindow");
    return window ? window->handle : 0;
  }
  std::string InputLog() { return ReadFileBytes(work_folder_ + L"input.log"); }
  bool ProcessRuns(platform::ProcessId pid) {
    auto processes = desktop_.Processes();
    return processes && std::any_of(processes->begin(), processes->end(),
                                    [&](const auto& p) { return p.pid == pid; });
  }

  Win32Desktop desktop_;
  std::wstring program_folder_, work_folder_;
  platform::ProcessId pid_ = 0;
};

TEST_F(DesktopTest, StartsTheProgramInTheGivenFolderAndFindsItsProcess) {
  EXPECT_EQ(ReadFileBytes(work_folder_ + L"started.txt"),
            Narrow(work_folder_.substr(0, work_folder_.size() - 1)) + "\n");
  auto processes = desktop_.Processes();
  ASSERT_TRUE(processes);
  auto found = std::find_if(processes->begin(), processes->end(),
                            [&](const auto& p) { return p.pid == pid_; });
  ASSERT_NE(found, processes->end());
  EXPECT_EQ(found->exe_name, kHelperName);
}

TEST_F(DesktopTest, ListsTheWindowsWithThreadClassTitleAndRootOwner) {
  auto main = WindowOfClass("OrvoTestWindow");
  auto owned = WindowOfClass("OrvoTestOwned");
  ASSERT_TRUE(main && owned);
  EXPECT_EQ(main->title, "Orvo test window");
  EXPECT_EQ(owned->title, "owned");
  EXPECT_EQ(main->root_owner, main->handle);
  EXPECT_EQ(owned->root_owner, main->handle);
  EXPECT_NE(main->thread_id, 0u);
  EXPECT_EQ(main->thread_id, owned->thread_id);
  EXPECT_NE(main->thread_id, GetCurrentThreadId());
}

// Reading the titles sends no message: a window of this process answers WM_GETTEXT only when its
// thread gets to it, and the component's threads own windows while they are busy.
int text_messages = 0;
LRESULT CALLBACK CountingTextMessages(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_GETTEXT || message == WM_GETTEXTLENGTH) ++text_messages;
  return DefWindowProcW(window, message, w, l);
}

TEST(Win32DesktopTest, ReadsTitlesWithoutAskingTheirWindows) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = CountingTextMessages;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"OrvoTitleProbe";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, L"OrvoTitleProbe", L"探针 probe", WS_OVERLAPPEDWINDOW, 0, 0,
                                100, 100, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  const plugin::WindowHandle handle = platform::win32::ToWindowHandle(window);
  text_messages = 0;
  Win32Desktop desktop;
  const auto windows = desktop.TopLevelWindows();
  const auto probe = std::find_if(windows.begin(), windows.end(), [&](const auto& w) {
    return w.handle == handle;
  });
  ASSERT_NE(probe, windows.end());
  EXPECT_EQ(probe->title, "探针 probe");
  EXPECT_EQ(desktop.WindowTitle(handle), "探针 probe");
  EXPECT_EQ(text_messages, 0);
  DestroyWindow(window);
}

TEST_F(DesktopTest, SetsAndReadsTitlesIncludingChinese) {
  const plugin::WindowHandle window = MainWindow();
  for (const std::string title : {"12", "窗口七", ""}) {
    ASSERT_TRUE(desktop_.SetWindowTitle(window, title));
    EXPECT_EQ(desktop_.WindowTitle(window), title);
  }
}

// The helper's picture: green ground, a red 20 × 20 square at (5, 5); BGRA with opaque alpha.
constexpr std::uint32_t kRed = 0xffdc1414u, kGreen = 0xff0ac81eu;

void ExpectHelperPicture(const vision::Image& image) {
  EXPECT_EQ(image.at(10, 10), kRed);
  EXPECT_EQ(image.at(24, 24), kRed);
  EXPECT_EQ(image.at(25, 25), kGreen);
  EXPECT_EQ(image.at(4, 4), kGreen);
  EXPECT_EQ(image.at(100, 10), kGreen);
}

TEST_F(DesktopTest, ReportsTheClientSizeAndCapturesItsPixels) {
  const plugin::WindowHandle window = MainWindow();
  auto client = desktop_.ClientRect(window);
  ASSERT_TRUE(client);
  EXPECT_EQ(client->width(), 320);
  EXPECT_EQ(client->height(), 200);

  // Another process's window is read from its device context (Wine cannot print it).
  Win32Desktop reader(platform::win32::CaptureMethod::WindowDc);
  vision::Image image;
  // A region reaching past the client area is cut to it.
  auto copied = reader.Capture(window, {0, 0, 399, 29}, image);
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->x2, 319);
  EXPECT_EQ(copied->y2, 29);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 30);
  ExpectHelperPicture(image);

  // An inner region keeps its own coordinates.
  copied = reader.Capture(window, {10, 10, 29, 29}, image);
  ASSERT_TRUE(copied);
  ASSERT_EQ(image.width, 20);
  EXPECT_EQ(image.at(0, 0), kRed);
  EXPECT_EQ(image.at(15, 15), kGreen);

  EXPECT_FALSE(reader.Capture(window, {400, 0, 500, 10}, image));
}

// With the default method, PrintWindow first: where it gives a wholly black frame (under Wine,
// for every other process's window) the window's device context serves, and the picture is
// the window's, again on a later capture.
TEST_F(DesktopTest, CapturesAnotherProcessWindowWhateverPrintWindowGives) {
  const plugin::WindowHandle window = MainWindow();
  for (int capture = 0; capture < 2; ++capture) {
    vision::Image image;
    auto copied = desktop_.Capture(window, {0, 0, 319, 199}, image);
    ASSERT_TRUE(copied);
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    ExpectHelperPicture(image);
  }
}

LRESULT CALLBACK PaintHelperPicture(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_PAINT || message == WM_PRINTCLIENT) {
    PAINTSTRUCT ps{};
    HDC dc = message == WM_PAINT ? BeginPaint(window, &ps) : reinterpret_cast<HDC>(w);
    RECT all{0, 0, 320, 200}, square{5, 5, 25, 25};
    HBRUSH green = CreateSolidBrush(RGB(10, 200, 30)), red = CreateSolidBrush(RGB(220, 20, 20));
    FillRect(dc, &all, green);
    FillRect(dc, &square, red);
    DeleteObject(green);
    DeleteObject(red);
    if (message == WM_PAINT) EndPaint(window, &ps);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, w, l);
}

// A shown window of this process with a client area of 320 x 200, painted by `paint`.
HWND ShowWindowPaintedBy(WNDPROC paint, const wchar_t* class_name) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = paint;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = class_name;
  RegisterClassW(&wc);
  RECT frame{0, 0, 320, 200};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  HWND window = CreateWindowExW(0, class_name, L"", WS_OVERLAPPEDWINDOW, 0, 0,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, wc.hInstance, nullptr);
  if (window != nullptr) {
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
  }
  return window;
}

TEST(Win32DesktopTest, PrintsAWindowIntoTheCapture) {
  HWND window = ShowWindowPaintedBy(PaintHelperPicture, L"OrvoPrintedWindow");
  ASSERT_NE(window, nullptr);
  Win32Desktop desktop;  // PrintWindow
  vision::Image image;
  ASSERT_TRUE(desktop.Capture(platform::win32::ToWindowHandle(window), {0, 0, 319, 199}, image));
  ExpectHelperPicture(image);
  DestroyWindow(window);
}

// A client still loading shows black, in print and on screen alike: that proves nothing about
// how it paints, and once it draws, its print is captured.
int prints_seen = 0;
LRESULT CALLBACK BlackUntilItsSecondPrint(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_PRINTCLIENT && ++prints_seen > 1)
    return PaintHelperPicture(window, message, w, l);
  if (message == WM_PAINT || message == WM_PRINTCLIENT) {
    PAINTSTRUCT ps{};
    HDC dc = message == WM_PAINT ? BeginPaint(window, &ps) : reinterpret_cast<HDC>(w);
    RECT all{0, 0, 320, 200};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (message == WM_PAINT) EndPaint(window, &ps);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, w, l);
}

TEST(Win32DesktopTest, AWindowBlackWhileItLoadsIsPrintedOnceItDraws) {
  HWND window = ShowWindowPaintedBy(BlackUntilItsSecondPrint, L"OrvoLoadingWindow");
  ASSERT_NE(window, nullptr);
  Win32Desktop desktop;  // PrintWindow
  vision::Image image;
  ASSERT_TRUE(desktop.Capture(platform::win32::ToWindowHandle(window), {0, 0, 319, 199}, image));
  EXPECT_EQ(image.at(100, 100) & 0xffffffu, 0u);
  ASSERT_TRUE(desktop.Capture(platform::win32::ToWindowHandle(window), {0, 0, 319, 199}, image));
  ExpectHelperPicture(image);
  DestroyWindow(window);
}

TEST_F(DesktopTest, PostsMouseKeysAndTextToTheWindow) {
  const plugin::WindowHandle window = MainWindow();
  const InputEvent events[] = {
      {Kind::MouseMove, 40, 50, 0, {}}, {Kind::LeftDown, 0, 0, 0, {}}, {Kind::LeftUp, 0, 0, 0, {}},
      {Kind::MouseMove, 7, 9, 0, {}},   {Kind::RightDown, 0, 0, 0, {}}, {Kind::RightUp, 0, 0, 0, {}},
      {Kind::WheelDown, 0, 0, 0, {}},   {Kind::KeyDown, 0, 0, 65, {}},  {Kind::KeyUp, 0, 0, 65, {}},
      {Kind::Text, 0, 0, 0, "a账"},
  };
  for (const auto& event : events) ASSERT_TRUE(desktop_.SendInput(window, event));
  const std::string expected =
      "LD 40 50\nLU 40 50\nRD 7 9\nRU 7 9\nWH -120\nKD 65\nKU 65\nCH 97\nCH 36134\n";
  EXPECT_TRUE(WaitUntil([&] { return InputLog() == expected; })) << InputLog();
}

// Text for window 0 would go to whatever has the focus, maybe another program's window.
std::vector<std::string>* received = nullptr;
LRESULT CALLBACK RecordPressesAndKeys(HWND window, UINT message, WPARAM w, LPARAM l) {
  const char* name = nullptr;
  switch (message) {
    case WM_LBUTTONDOWN: name = "LD"; break;
    case WM_LBUTTONUP: name = "LU"; break;
    case WM_LBUTTONDBLCLK: name = "L2"; break;
    case WM_RBUTTONDOWN: name = "RD"; break;
    case WM_RBUTTONUP: name = "RU"; break;
    case WM_RBUTTONDBLCLK: name = "R2"; break;
    case WM_KEYDOWN:
      received->push_back("KD " + std::to_string(w) + ((l >> 24) & 1 ? " extended" : ""));
      return 0;
    default: return DefWindowProcW(window, message, w, l);
  }
  received->push_back(name);
  return 0;
}

// Posted input comes as real input would: on a window whose class asks for double clicks the
// second press of a pair is a double click, and the keys of the extended set say so.
TEST(Win32DesktopTest, PostedInputIsWhatRealInputWouldBe) {
  const auto at = [](int x, int y) { return InputEvent{Kind::MouseMove, x, y, 0, {}}; };
  const InputEvent ld{Kind::LeftDown, 0, 0, 0, {}}, lu{Kind::LeftUp, 0, 0, 0, {}};
  const InputEvent rd{Kind::RightDown, 0, 0, 0, {}}, ru{Kind::RightUp, 0, 0, 0, {}};
  struct Case {
    const char* what;
    bool double_clicks;
    std::vector<InputEvent> events;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"double click", true, {at(5, 5), ld, lu, ld, lu}, {"LD", "LU", "L2", "LU"}},
      {"class without double clicks", false, {at(5, 5), ld, lu, ld, lu}, {"LD", "LU", "LD", "LU"}},
      {"second press far off", true, {at(5, 5), ld, lu, at(60, 5), ld, lu},
       {"LD", "LU", "LD", "LU"}},
      {"three presses", true, {at(5, 5), ld, lu, ld, lu, ld, lu},
       {"LD", "LU", "L2", "LU", "LD", "LU"}},
      {"the other button between", true, {at(5, 5), ld, lu, rd, ru, ld, lu},
       {"LD", "LU", "RD", "RU", "LD", "LU"}},
      {"right double click", true, {at(5, 5), rd, ru, rd, ru}, {"RD", "RU", "R2", "RU"}},
      {"keys", false, {{Kind::KeyDown, 0, 0, VK_DELETE, {}}, {Kind::KeyDown, 0, 0, 'A', {}}},
       {"KD 46 extended", "KD 65"}},
  };
  for (int style : {0, CS_DBLCLKS}) {
    WNDCLASSW wc{};
    wc.style = static_cast<UINT>(style);
    wc.lpfnWndProc = RecordPressesAndKeys;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = style ? L"OrvoDoubleClicks" : L"OrvoSingleClicks";
    RegisterClassW(&wc);
  }
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    received = &seen;
    HWND window = CreateWindowExW(0, c.double_clicks ? L"OrvoDoubleClicks" : L"OrvoSingleClicks",
                                  L"", 0, 0, 0, 100, 100, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    Win32Desktop desktop;
    for (const InputEvent& event : c.events)
      ASSERT_TRUE(desktop.SendInput(platform::win32::ToWindowHandle(window), event));
    MSG message;
    while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    EXPECT_EQ(seen, c.expected) << c.what;
    DestroyWindow(window);
    received = nullptr;
  }
}

TEST_F(DesktopTest, TypesNoTextIntoTheScreen) {
  const plugin::WindowHandle window = MainWindow();
  SetForegroundWindow(ToHwnd(window));
  EXPECT_FALSE(desktop_.SendInput(0, {Kind::Text, 0, 0, 0, "pw1"}));
  // A key posted afterwards marks the end of what the window was given.
  ASSERT_TRUE(desktop_.SendInput(window, {Kind::KeyDown, 0, 0, 65, {}}));
  ASSERT_TRUE(WaitUntil([&] { return InputLog().find("KD 65") != std::string::npos; }));
  EXPECT_EQ(InputLog().find("CH"), std::string::npos) << InputLog();
}

TEST_F(DesktopTest, EndsTheProcessAndReportsWindowsGone) {
  const plugin::WindowHandle window = MainWindow();
  EXPECT_TRUE(desktop_.TerminateProcess(pid_, 0));
  EXPECT_TRUE(WaitUntil([&] { return !ProcessRuns(pid_); }));
  EXPECT_TRUE(WaitUntil([&] { return !desktop_.IsWindow(window); }));
  EXPECT_FALSE(desktop_.WindowTitle(window));
  EXPECT_FALSE(desktop_.SendInput(window, {Kind::LeftDown, 0, 0, 0, {}}));
  pid_ = 0;
}

TEST(Win32DesktopTest, RefusesAProgramThatDoesNotExistAndAProcessThatCannotBeOpened) {
  Win32Desktop desktop;
  EXPECT_FALSE(desktop.StartProgram("C:\\no such folder\\nothing.exe", "", true));
  EXPECT_FALSE(desktop.TerminateProcess(0, 0));
}

TEST(Win32DesktopTest, TempFolderEndsWithOneBackslash) {
  Win32Desktop desktop;
  wchar_t expected[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, expected);
  const std::string folder = desktop.TempFolder();
  EXPECT_EQ(folder, Narrow(expected));
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
}

TEST(Win32DesktopTest, ScreenRectangleIsTheWholeScreen) {
  Win32Desktop desktop;
  auto screen = desktop.ClientRect(0);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->width(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(screen->height(), GetSystemMetrics(SM_CYSCREEN));
}

}  // namespace
}  // namespace orvo::win32_tests
