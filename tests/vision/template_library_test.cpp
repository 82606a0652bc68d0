#include "vision/template_library.h"

#include <gtest/gtest.h>

#include <thread>

#include "art.h"
#include "text/file_io.h"
#include "text/utf8_path.h"
#include "vision/bmp.h"
#include "vision/find_pic.h"

namespace orvo::vision {
namespace {

namespace fs = std::filesystem;
using text::PathFromUtf8;
using text::Utf8FromPath;

class TemplateLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("orvo_library_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Writes a 2 x 1 picture whose colour tells the files apart.
  void Write(const std::string& relative, std::uint32_t color) {
    const fs::path path = root_ / PathFromUtf8(relative);
    fs::create_directories(path.parent_path());
    Image image = testing::Filled(2, 1, color);
    image.set(1, 0, 0xff000000u);
    ASSERT_TRUE(WriteBmp(image, Utf8FromPath(path)));
  }
  static std::uint32_t ColorOf(const TemplatePtr& t) { return t ? t->image().at(0, 0) & 0xffffff : 0; }
  std::string Folder(const std::string& sub = "") const { return Utf8FromPath(root_ / PathFromUtf8(sub)); }

  fs::path root_;
};

TEST_F(TemplateLibraryTest, LooksNamesUpAsWindowsDoes) {
  Write("取消.bmp", 0x000001);
  Write("大将脑袋2.bmp", 0x000002);
  Write("Pic/Sub/Close.BMP", 0x000003);
  Write("Pic/a.bmp", 0x000004);
  TemplateLibrary library(Folder());
  struct Case {
    const char* name;
    std::uint32_t color;  // 0: not found
  } cases[] = {
      {"取消.bmp", 1},
      {"取消.BMP", 1},                // case of the extension
      {"大将脑袋2.bmp.", 2},          // a trailing dot
      {"大将脑袋2.bmp . .", 2},       // trailing dots and spaces
      {"pic\\\\sub\\\\close.bmp", 3},  // the scripts' doubled backslashes, any case
      {"PIC\\SUB\\CLOSE.bmp", 3},
      {"pic/sub//close.bmp", 3},
      {"pic\\a.bmp", 4},
      {"pic\\..\\取消.bmp", 1},
      {".\\取消.bmp", 1},
      {"取消", 0},
      {"pic", 0},  // a folder is not a picture
      {"", 0},
      {"缺少.bmp", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorOf(library.Get(c.name)), c.color) << c.name;
}

TEST_F(TemplateLibraryTest, ListsKeepEmptyAndMissingNamesInPlace) {
  Write("a.bmp", 0x0000aa);
  Write("b.bmp", 0x0000bb);
  TemplateLibrary library(Folder());
  const auto list = library.GetList("a.bmp||missing.bmp|b.bmp");
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(ColorOf(list[0]), 0xaau);
  EXPECT_EQ(list[1], nullptr);
  EXPECT_EQ(list[2], nullptr);
  EXPECT_EQ(ColorOf(list[3]), 0xbbu);
  // Searching with the list reports b under its own index.
  Image screen = testing::Filled(8, 4, 0x101010);
  testing::Paste(screen, list[3]->image(), 5, 2);
  EXPECT_EQ(FindPic(screen, {0, 0, 7, 3}, list, {}, 1.0, 0), (Match{3, 5, 2}));
}

TEST_F(TemplateLibraryTest, ReadsEachFileOnceAndSeesFilesAddedLater) {
  Write("a.bmp", 0x0000aa);
  Write("sub/b.bmp", 0x0000bb);
  TemplateLibrary library(Folder());
  const TemplatePtr first = library.Get("a.bmp");
  ASSERT_NE(first, nullptr);
  // Every name of the same file shares its one template (the scripts name one picture with
  // and without a trailing dot).
  for (const char* same : {"A.BMP.", ".\\a.bmp", "sub\\..\\a.bmp", "a.bmp . "})
    EXPECT_EQ(library.Get(same), first) << same;
  Write("a.bmp", 0x0000cc);  // changed in place: the cached picture stays
  EXPECT_EQ(library.Get("a.bmp"), first);
  EXPECT_EQ(library.Get("later\\x.bmp"), nullptr);
  Write("later/x.bmp", 0x0000dd);  // a folder and a file appear after the miss
  EXPECT_EQ(ColorOf(library.Get("later\\x.bmp")), 0xddu);
  library.Forget();
  EXPECT_EQ(ColorOf(library.Get("a.bmp")), 0xccu);
}

// ".." climbs from a relative folder too, as from "." (the engine's folder before SetPath).
TEST_F(TemplateLibraryTest, DotDotClimbsFromARelativeFolder) {
  Write("x.bmp", 0x000001);
  Write("a/x.bmp", 0x000002);
  Write("a/b/x.bmp", 0x000003);
  const fs::path before = fs::current_path();
  fs::current_path(root_ / "a" / "b");
  const struct {
    const char* folder;
    const char* name;
    std::uint32_t color;
  } cases[] = {
      {".", "x.bmp", 3},        {".", "..\\x.bmp", 2}, {".", "..\\..\\x.bmp", 1},
      {"..", "..\\x.bmp", 1}, {"../b", "..\\x.bmp", 2},
  };
  for (const auto& c : cases) {
    TemplateLibrary library(c.folder);
    EXPECT_EQ(ColorOf(library.Get(c.name)), c.color) << c.folder << " " << c.name;
  }
  fs::current_path(before);
}

TEST_F(TemplateLibraryTest, DamagedFileIsAMiss) {
  fs::create_directories(root_);
  ASSERT_TRUE(text::WriteFileBytes(Utf8FromPath(root_ / "bad.bmp"), std::string("BM\x01\x02\x03")));
  TemplateLibrary library(Folder());
  EXPECT_EQ(library.Get("bad.bmp"), nullptr);
}

// Caught half saved, the file is a miss; saved over in place, which leaves its folder's time as
// it was, it is read again.
TEST_F(TemplateLibraryTest, AFileReadHalfSavedIsReadAgainOnceSaved) {
  Write("half.bmp", 0x0000aa);
  const std::string path = Utf8FromPath(root_ / "half.bmp");
  const std::optional<std::string> whole = text::ReadFileBytes(path);
  ASSERT_TRUE(whole.has_value());
  ASSERT_TRUE(text::WriteFileBytes(path, whole->substr(0, 20)));
  const auto long_ago = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  fs::last_write_time(root_ / "half.bmp", long_ago);
  std::error_code error;
  fs::last_write_time(root_, long_ago, error);
  // A folder only just made proves nothing, and its miss would be looked up again anyway.
  if (error) GTEST_SKIP() << "a folder's time cannot be set here: " << error.message();
  TemplateLibrary library(Folder());
  EXPECT_EQ(library.Get("half.bmp"), nullptr);
  EXPECT_EQ(library.Get("half.bmp"), nullptr) << "nothing changed";

  ASSERT_TRUE(text::WriteFileBytes(path, *whole));
  fs::last_write_time(root_, long_ago);
  EXPECT_EQ(ColorOf(library.Get("half.bmp")), 0xaau);
  EXPECT_EQ(library.Get("half.bmp"), library.Get("HALF.BMP"));
}

TEST_F(TemplateLibraryTest, LaterFoldersOverrideEarlierOnes) {
  Write("generated/a.bmp", 0x000001);
  Write("generated/b.bmp", 0x000002);
  Write("real/A.bmp", 0x000003);
  TemplateLibrary library;
  library.SetFolders({Folder("generated"), Folder("real")});
  EXPECT_EQ(ColorOf(library.Get("a.bmp")), 3u);
  EXPECT_EQ(ColorOf(library.Get("b.bmp")), 2u);
  library.SetFolder(Folder("generated"));
  EXPECT_EQ(ColorOf(library.Get("a.bmp")), 1u);
}

TEST_F(TemplateLibraryTest, ManyThreadsSearchWithOneLibrary) {
  for (int i = 0; i < 8; ++i) Write("t" + std::to_string(i) + ".bmp", 0x000100u + i);
  TemplateLibrary library(Folder());
  // Large enough for the ranges, the palette and each template's bounds kept per delta.
  Image screen = testing::Filled(128, 64, 0x101010);
  testing::Paste(screen, testing::Filled(2, 1, 0x000107), 30, 5);
  screen.set(31, 5, 0xff000000u);
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int n = 0; n < 6; ++n)
    threads.emplace_back([&, n] {
      for (int round = 0; round < 60; ++round) {
        const auto list = library.GetList("t0.bmp|t1.bmp||t2.bmp|t3.bmp|t4.bmp|t5.bmp|t6.bmp|t7.bmp|x.bmp");
        // Exact colours share cached list plans; a delta of d takes the direct scan, and lets the
        // picture d blue steps away match first (t(7 - d), at 8 - d in the list). More deltas than
        // a template keeps, so that their bounds are made and replaced while others search.
        const int d = (round + n) % 6;
        const Match want = d == 0 ? Match{8, 30, 5} : Match{8 - d, 30, 5};
        const auto step = std::uint8_t(d);
        if (FindPic(screen, {0, 0, 127, 63}, list, ColorDelta{step, step, step}, 1.0, 0) != want) ++wrong;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace orvo::vision
