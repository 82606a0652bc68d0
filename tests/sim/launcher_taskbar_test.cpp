// The launcher and the taskbar, driven as the one-click login drives them: an unbound engine
// searching and clicking fixed screen pixels.

#include <gtest/gtest.h>

#include <filesystem>

#include "plugin/plugin_object.h"
#include "sim/sprite_art.h"
#include "support/full_disk.h"
#include "support/sim_world.h"
#include "text/file_io.h"
#include "vision/bmp.h"
#include "vision/dictionary.h"

namespace orvo::sim {
namespace {

using plugin::ParseFindResult;
using testing::SimWorld;

constexpr const char* kLauncher = "C:\\game\\launcher.exe";

class LauncherTest : public ::testing::Test {
 protected:
  SimWorld world;
  std::unique_ptr<plugin::EnginePlugin> ui = world.Engine();

  plugin::FindResult LoginButton() {
    return ParseFindResult(ui->FindPicE(1292, 670, 1481, 757, "陆.bmp", "050505", 0.9, 0));
  }
  plugin::FindResult PasswordLogin() {
    return ParseFindResult(ui->FindPicE(1126, 432, 1190, 461, "密码陆.bmp", "050505", 0.9, 0));
  }
  std::vector<platform::ProcessId> ProcessesNamed(const std::string& exe) {
    std::vector<platform::ProcessId> pids;
    const auto processes = world.desktop.Processes();
    for (const auto& p : *processes)
      if (p.exe_name == exe) pids.push_back(p.pid);
    return pids;
  }
};

TEST_F(LauncherTest, OnlyTheLauncherPathIsAProgramFile) {
  EXPECT_FALSE(world.desktop.StartProgram("C:\\game\\other.exe", "C:\\game\\", true));
  EXPECT_FALSE(world.desktop.StartProgram("", "", true));
  // Windows compares paths without regard to case or slash direction.
  const auto pid = world.desktop.StartProgram("c:/GAME/Launcher.EXE", "c:/GAME/", true);
  ASSERT_TRUE(pid);
  EXPECT_EQ(ProcessesNamed("Launcher.EXE"), std::vector<platform::ProcessId>{*pid});
}

TEST_F(LauncherTest, ClickingThroughTheLauncherStartsOneClient) {
  EXPECT_FALSE(LoginButton().found());
  const auto launcher = world.desktop.StartProgram(kLauncher, "C:\\game\\", true);
  ASSERT_TRUE(launcher);

  const plugin::FindResult login = LoginButton();
  ASSERT_TRUE(login.found());
  EXPECT_FALSE(PasswordLogin().found());
  SimWorld::ClickAt(*ui, 1482, 716);
  ASSERT_TRUE(PasswordLogin().found());
  EXPECT_TRUE(ProcessesNamed(kClientExe).empty());

  SimWorld::ClickAt(*ui, 1356, 119);
  const std::vector<platform::ProcessId> clients = ProcessesNamed(kClientExe);
  ASSERT_EQ(clients.size(), 1u);
  EXPECT_TRUE(ProcessesNamed("launcher.exe").empty()) << "the launcher ends once the game starts";

  // The client's window: one top-level window of the process, 1280 × 800, at the login screen.
  const platform::WindowHandle window = world.desktop.MainWindow(clients[0]);
  ASSERT_NE(window, 0u);
  int windows_of_client = 0;
  for (const auto& info : world.desktop.TopLevelWindows())
    if (info.pid == clients[0]) {
      ++windows_of_client;
      EXPECT_EQ(info.root_owner, window);
    }
  EXPECT_EQ(windows_of_client, 1);
  const auto rect = world.desktop.ClientRect(window);
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->width(), 1280);
  EXPECT_EQ(rect->height(), 800);
  EXPECT_EQ(world.desktop.SceneState(window), "account");
  EXPECT_FALSE(world.desktop.TaskbarButton(window).empty());
}

TEST_F(LauncherTest, TwoLaunchersEachStartTheirOwnClient) {
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(world.desktop.StartProgram(kLauncher, "C:\\game\\", true));
    ASSERT_TRUE(LoginButton().found()) << i;  // the new launcher is in front of the last client
    SimWorld::ClickAt(*ui, 1482, 716);
    ASSERT_TRUE(PasswordLogin().found()) << i;
    SimWorld::ClickAt(*ui, 1356, 119);
  }
  EXPECT_EQ(ProcessesNamed(kClientExe).size(), 2u);
}

class TaskbarTest : public ::testing::Test {
 protected:
  SimWorld world;
  std::unique_ptr<plugin::EnginePlugin> ui = world.Engine();
};

TEST_F(TaskbarTest, ButtonsLeftToRightBringTheirClientsToTheFront) {
  std::vector<platform::WindowHandle> windows;
  for (int i = 0; i < 3; ++i) windows.push_back(world.desktop.MainWindow(world.desktop.StartGameClient()));
  EXPECT_EQ(world.desktop.ForegroundWindow(), windows[2]);

  // As the one-click login walks the taskbar: search from x0, click, go on 20 pixels further.
  int x0 = 30;
  std::vector<platform::WindowHandle> fronts;
  for (int i = 0; i < 5; ++i) {
    const plugin::FindResult found = ParseFindResult(
        ui->FindPicE(x0, 1045, 1669, 1079, kTaskbarPicture, "505050", 0.9, 0));
    if (!found.found()) break;
    EXPECT_TRUE(world.desktop.TaskbarButton(windows[fronts.size()]).x1 <= found.x);
    SimWorld::ClickAt(*ui, found.x, found.y);
    fronts.push_back(world.desktop.ForegroundWindow());
    x0 = found.x + 20;
  }
  EXPECT_EQ(fronts, windows);
}

TEST_F(TaskbarTest, AnEndedClientLosesItsWindowAndButton) {
  const auto first = world.desktop.StartGameClient();
  const auto second = world.desktop.StartGameClient();
  const platform::WindowHandle first_window = world.desktop.MainWindow(first);
  const vision::Rect second_button = world.desktop.TaskbarButton(world.desktop.MainWindow(second));

  EXPECT_TRUE(world.desktop.TerminateProcess(first, 0));
  EXPECT_FALSE(world.desktop.TerminateProcess(first, 0));
  EXPECT_FALSE(world.desktop.IsWindow(first_window));
  EXPECT_FALSE(world.desktop.WindowTitle(first_window));
  EXPECT_TRUE(world.desktop.TaskbarButton(first_window).empty());
  EXPECT_EQ(world.desktop.GameClients(), std::vector<platform::ProcessId>{second});
  // The second client's button moved to the first place.
  EXPECT_LT(world.desktop.TaskbarButton(world.desktop.MainWindow(second)).x1, second_button.x1);
  // System processes cannot be ended.
  EXPECT_FALSE(world.desktop.TerminateProcess(4, 0));
}

TEST(SimDesktopWindows, EnumerationIsFrontFirstWithRootOwnersAndTitles) {
  SimWorld world;
  const auto pid = world.desktop.StartGameClient();
  const platform::WindowHandle main = world.desktop.MainWindow(pid);
  const platform::WindowHandle tool = world.desktop.AddOwnedWindow(pid, main, "tool", "ToolClass");
  const platform::WindowHandle nested = world.desktop.AddOwnedWindow(pid, tool, "ime", "IME");
  const auto windows = world.desktop.TopLevelWindows();
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(windows[0].handle, nested);  // the newest window is in front
  EXPECT_EQ(windows[0].root_owner, main);
  EXPECT_EQ(windows[1].root_owner, main);
  EXPECT_EQ(windows[2].handle, main);
  EXPECT_EQ(windows[2].root_owner, main);
  EXPECT_EQ(windows[2].thread_id, windows[0].thread_id);

  EXPECT_TRUE(world.desktop.SetWindowTitle(main, "12"));
  EXPECT_EQ(world.desktop.WindowTitle(main), "12");
  EXPECT_FALSE(world.desktop.SetWindowTitle(0xdead, "x"));
}

TEST(SimDesktopCapture, CapturesOnlyTheRequestedPartInsideTheClientArea) {
  SimWorld world;
  const platform::WindowHandle window = world.desktop.MainWindow(world.desktop.StartGameClient());
  vision::Image out;
  const auto copied = world.desktop.Capture(window, {1270, 790, 1300, 900}, out);
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->x1, 1270);
  EXPECT_EQ(copied->y1, 790);
  EXPECT_EQ(copied->x2, 1279);
  EXPECT_EQ(copied->y2, 799);
  EXPECT_EQ(out.width, 10);
  EXPECT_EQ(out.height, 10);
  EXPECT_FALSE(world.desktop.Capture(window, {1300, 0, 1400, 10}, out));
  EXPECT_FALSE(world.desktop.Capture(0xdead, {0, 0, 10, 10}, out));
  const auto screen = world.desktop.Capture(0, {-10, 1070, 5, 2000}, out);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->x1, 0);
  EXPECT_EQ(screen->y2, kScreenHeight - 1);
}

TEST(SimDesktopCapture, TheScreenShowsTheFrontWindowWhereWindowsOverlap) {
  SimWorld world;
  const platform::WindowHandle back = world.desktop.MainWindow(world.desktop.StartGameClient("login-keypad"));
  const platform::WindowHandle front = world.desktop.MainWindow(world.desktop.StartGameClient("login-in-game"));
  const vision::Rect back_at = *world.desktop.ScreenRectOfClient(back);
  const vision::Rect front_at = *world.desktop.ScreenRectOfClient(front);
  ASSERT_LT(back_at.x1, front_at.x1);
  vision::Image screen, back_pixels, front_pixels;
  ASSERT_TRUE(world.desktop.Capture(0, {0, 0, kScreenWidth - 1, kScreenHeight - 1}, screen));
  ASSERT_TRUE(world.desktop.Capture(back, {0, 0, 1279, 799}, back_pixels));
  ASSERT_TRUE(world.desktop.Capture(front, {0, 0, 1279, 799}, front_pixels));
  // A pixel only the back window covers, and one both cover.
  EXPECT_EQ(screen.at(back_at.x1 + 2, back_at.y1 + 400), back_pixels.at(2, 400));
  EXPECT_EQ(screen.at(front_at.x1 + 600, front_at.y1 + 560), front_pixels.at(600, 560));
  const int sx = back_at.x1 + 600, sy = back_at.y1 + 560;  // the back window's keypad corner
  EXPECT_EQ(screen.at(sx, sy), front_pixels.at(sx - front_at.x1, sy - front_at.y1));
  EXPECT_NE(screen.at(sx, sy), back_pixels.at(600, 560));
  // A region capture of the screen is the same pixels as the whole screen's.
  vision::Image part;
  ASSERT_TRUE(world.desktop.Capture(0, {back_at.x1, 500, back_at.x1 + 99, 599}, part));
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(part.at(x, y), screen.at(back_at.x1 + x, 500 + y));
  // Off the windows: the desktop, and the taskbar band at the bottom.
  EXPECT_NE(screen.at(1900, 500), screen.at(1900, 1060));
}

}  // namespace
}  // namespace orvo::sim

namespace orvo::sim {
namespace {

TEST(PictureFolderTest, ARealTemplateInTheFolderWinsOverAGeneratedOne) {
  testing::TempFolder folder;
  vision::Image real(8, 6);
  for (auto& p : real.pixels) p = 0xff123456u;
  std::filesystem::create_directories(std::filesystem::path(folder.path()) / "sub");
  ASSERT_TRUE(vision::WriteBmp(real, folder.path() + "/sub/Real.bmp"));
  PictureFolder pictures(folder.path());
  const auto used = pictures.Picture("SUB\\\\real.bmp.");
  EXPECT_EQ(used->width, 8);
  EXPECT_EQ(used->at(3, 3) & 0xffffffu, 0x123456u);

  const auto generated = pictures.Picture("新\\\\图.bmp");
  const auto written = vision::ReadBmp(folder.path() + "/新/图.bmp");
  ASSERT_TRUE(written);
  EXPECT_EQ(written->width, generated->width);
  EXPECT_EQ(written->pixels.size(), generated->pixels.size());
  for (int y = 0; y < written->height; ++y)
    for (int x = 0; x < written->width; ++x)
      ASSERT_EQ(written->at(x, y) & 0xffffffu, generated->at(x, y) & 0xffffffu);
  // The same name, written differently, draws the same picture.
  EXPECT_EQ(GeneratePicture("新\\\\图.bmp").pixels, GeneratePicture("新\\图.BMP ").pixels);
  EXPECT_NE(GeneratePicture("a.bmp").pixels, GeneratePicture("b.bmp").pixels);
}

// The folder may hold the user's own files: the simulation adds to them and never overwrites one.
TEST(PictureFolderTest, TheUsersFilesAreKept) {
  testing::TempFolder folder;
  // A picture the reader cannot decode (a bitmap of 16 bits a pixel, say) is used as generated
  // and left as it is.
  const std::string unreadable = "BM, but not a picture this reader knows";
  ASSERT_TRUE(text::WriteFileBytes(folder.path() + "/odd.bmp", unreadable));
  PictureFolder pictures(folder.path());
  EXPECT_EQ(pictures.Picture("odd.bmp")->pixels, GeneratePicture("odd.bmp").pixels);
  EXPECT_EQ(text::ReadFileBytes(folder.path() + "/odd.bmp"), unreadable);
  // A dictionary saved without a line end after its last entry gets a new word on a line of its
  // own, and both words still load.
  const std::string dictionary = folder.path() + "/" + kDictionaryFile;
  ASSERT_TRUE(text::WriteFileBytes(dictionary, std::string("旧\t01,10")));
  pictures.Text("新", 0xffffff);
  const auto loaded = vision::Dictionary::Load(dictionary);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Find("旧").size(), 1u);
  EXPECT_EQ(loaded->Find("新").size(), 1u);
  // A dictionary in a format this one does not read is left as it is, and the text refused.
  const std::string foreign = "3F0000$a$0.0.12$11\r\n";
  ASSERT_TRUE(text::WriteFileBytes(dictionary, foreign));
  EXPECT_THROW(pictures.Text("另", 0xffffff), SceneError);
  EXPECT_EQ(text::ReadFileBytes(dictionary), foreign);
  // Such a dictionary refuses a new folder over it before anything is written.
  EXPECT_THROW(PictureFolder{folder.path()}, SceneError);
}

// A picture or word that cannot be written is reported: the engine would never find it.
TEST(PictureFolderTest, AFileThatCannotBeWrittenIsReported) {
  testing::TempFolder folder;
  ASSERT_TRUE(text::WriteFileBytes(folder.path() + "/sub", "a file where a folder should be"));
  PictureFolder pictures(folder.path());
  pictures.Picture("a.bmp");
  EXPECT_EQ(pictures.WriteFailure(), "");
  pictures.Picture("sub\\b.bmp");
  pictures.Picture("sub\\c.bmp");
  EXPECT_EQ(pictures.WriteFailure(), pictures.PathOf("sub\\b.bmp")) << "the first one";

  PictureFolder words(folder.path() + "/sub/words");
  words.Text("字", 0xffffff);
  EXPECT_EQ(words.WriteFailure(), folder.path() + "/sub/words/" + kDictionaryFile);
}

// A picture whose write the disk cut short leaves nothing under its name, so the next run (with
// room again) writes it whole; a part of one would be taken for the user's own and never found.
TEST(PictureFolderTest, APictureWriteCutShortIsWrittenWholeByTheNextRun) {
  testing::TempFolder folder;
  const std::optional<bool> refused = testing::WriteOnAFullDisk(1024, [&] {
    PictureFolder pictures(folder.path());
    pictures.Picture("陆.bmp");
    return !pictures.WriteFailure().empty();
  });
  if (!refused) GTEST_SKIP() << "no file size limit for a child process here";
  ASSERT_TRUE(*refused) << "the picture is larger than the limit";
  EXPECT_FALSE(text::PathExists(folder.File("陆.bmp")));

  PictureFolder next_run(folder.path());
  const auto drawn = next_run.Picture("陆.bmp");
  EXPECT_EQ(next_run.WriteFailure(), "");
  const std::optional<vision::Image> written = vision::ReadBmp(folder.File("陆.bmp"));
  ASSERT_TRUE(written);
  ASSERT_EQ(written->pixels.size(), drawn->pixels.size());
  for (std::size_t i = 0; i < drawn->pixels.size(); ++i)
    ASSERT_EQ(written->pixels[i] & 0xffffffu, drawn->pixels[i] & 0xffffffu);
}

}  // namespace
}  // namespace orvo::sim
