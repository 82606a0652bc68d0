// Whole-file reads and writes by UTF-8 paths: every byte comes back as written, also under
// Chinese folder and file names (on Windows these go through the wide file calls).

#include "text/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/full_disk.h"
#include "support/temp_folder.h"
#include "text/utf8_path.h"

namespace orvo::text {
namespace {

using testing::TempFolder;

// Every byte value, a NUL among them and a CR LF that must not turn into LF.
std::string EveryByte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes + "\r\n";
}

TEST(FileIo, WrittenBytesReadBackExactly) {
  const TempFolder folder;
  const std::string path = folder.File("every byte.bin");
  ASSERT_TRUE(WriteFileBytes(path, EveryByte()));
  EXPECT_EQ(ReadFileBytes(path), EveryByte());

  const std::vector<std::uint8_t> picture = {'B', 'M', 0, 0xff, 0x80, '\r', '\n'};
  ASSERT_TRUE(WriteFileBytes(path, picture));
  EXPECT_EQ(ReadFileBytes(path), std::string(picture.begin(), picture.end()));

  ASSERT_TRUE(WriteFileBytes(path, std::string()));
  EXPECT_EQ(ReadFileBytes(path), std::string());  // an empty file is not a missing one
}

TEST(FileIo, AFileLargerThanOneReadComesBackWhole) {
  const TempFolder folder;
  std::string big;
  for (int i = 0; i < 300; ++i) big += EveryByte();  // beyond one 64 KiB read
  ASSERT_TRUE(WriteFileBytes(folder.File("big.bin"), big));
  EXPECT_EQ(ReadFileBytes(folder.File("big.bin")), big);
}

TEST(FileIo, ChineseFolderAndFileNames) {
  const TempFolder folder;
  const std::string sub = folder.File("征途图片");
  ASSERT_TRUE(std::filesystem::create_directory(PathFromUtf8(sub)));
  const std::string path = sub + "/大将脑袋.bmp";
  ASSERT_TRUE(WriteFileBytes(path, std::string("账密")));
  EXPECT_EQ(ReadFileBytes(path), "账密");
  EXPECT_TRUE(PathExists(path));
  // The name on the disk is the UTF-8 one, not a code-page rendering of it.
  EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(sub) / PathFromUtf8("大将脑袋.bmp")));
}

// The names in the folder, sorted.
std::vector<std::string> Names(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(PathFromUtf8(folder.path())))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A name that is not UTF-8 (bytes of another code page) names no file; it is never an error that
// ends the program.
TEST(Utf8Path, BytesThatAreNotUtf8NameNoFileAndThrowNothing) {
  const TempFolder folder;
  for (const std::string bad : {"\xff", "\xb8\xfa.txt", "a\xc3"}) {
    const std::string path = folder.File(bad);
    std::filesystem::path converted;
    EXPECT_NO_THROW(converted = PathFromUtf8(path)) << path;
    std::error_code error;
    EXPECT_FALSE(std::filesystem::exists(converted, error)) << path;
  }
#ifdef _WIN32
  // Nor is a name the system holds that is not valid UTF-16 (a lone surrogate).
  std::string name;
  EXPECT_NO_THROW(name = Utf8FromPath(std::filesystem::path(L"a\xD800" L"b.bmp")));
  EXPECT_EQ(name, "a?b.bmp");
#endif
}

TEST(FileIo, WritingReplacesTheWholeFile) {
  const TempFolder folder;
  const std::string path = folder.File("a.txt");
  ASSERT_TRUE(WriteFileBytes(path, std::string("a long first text")));
  ASSERT_TRUE(WriteFileBytes(path, std::string("short")));
  EXPECT_EQ(ReadFileBytes(path), "short");
  ASSERT_TRUE(ReplaceFileBytes(path, "replaced"));
  EXPECT_EQ(ReadFileBytes(path), "replaced");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"a.txt"});  // no temporary file left
}

// Another writer's temporary file (another console in the same folder) stops no replace: each
// writer has its own.
TEST(FileIo, AnotherWritersTemporaryFileStopsNoReplace) {
  const TempFolder folder;
  const std::string path = folder.File("zk.txt");
  std::filesystem::create_directory(PathFromUtf8(path + ".tmp"));
  ASSERT_TRUE(ReplaceFileBytes(path, "mine"));
  EXPECT_EQ(ReadFileBytes(path), "mine");
  ASSERT_TRUE(AppendLine(path, "more"));
  EXPECT_EQ(ReadFileBytes(path), "mine\nmore\n");
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"zk.txt", "zk.txt.tmp"}));
}

// An appended line starts a line of its own whatever the file ended with, and nothing else changes.
TEST(FileIo, AnAppendedLineNeverJoinsTheLastOne) {
  const TempFolder folder;
  const struct {
    const char* what;
    std::optional<std::string> before;  // nullopt: no file
    std::string after;
  } cases[] = {
      {"no file", std::nullopt, "new\n"},
      {"an empty file", "", "new\n"},
      {"a last line ended", "a\tb\n", "a\tb\nnew\n"},
      {"a last line ended with CR LF", "a\r\n", "a\r\nnew\n"},
      {"a last line ended with CR alone", "a\r", "a\rnew\n"},
      {"a last line without its end", "a\tb", "a\tb\nnew\n"},
      {"a file of one byte", "a", "a\nnew\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.File("append" + std::to_string(n++) + ".txt");
    if (c.before) {
      ASSERT_TRUE(WriteFileBytes(path, *c.before));
    }
    ASSERT_TRUE(AppendLine(path, "new"));
    EXPECT_EQ(ReadFileBytes(path), c.after);
  }
  EXPECT_FALSE(AppendLine(folder.path(), "x"));
  EXPECT_FALSE(AppendLine(folder.File("missing") + "/a.txt", "x"));
}

// A write the disk cuts short fails and leaves the file as it was: a dictionary that an append
// broke half-way would refuse to load, losing every word in it.
TEST(FileIo, AWriteCutShortLeavesTheFileAsItWas) {
  const TempFolder folder;
  const std::string before = std::string(900, 'a') + "\n";
  const struct {
    const char* what;
    std::function<bool(const std::string& path)> write;
  } cases[] = {
      {"an appended line",
       [](const std::string& path) { return AppendLine(path, std::string(300, 'b')); }},
      {"a replace",
       [](const std::string& path) { return ReplaceFileBytes(path, std::string(2000, 'c')); }},
      {"a replace not waiting for the disk",
       [](const std::string& path) {
         return ReplaceFileBytes(path, std::string(2000, 'c'), Durability::kComplete);
       }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.File("cut" + std::to_string(n++) + ".txt");
    ASSERT_TRUE(WriteFileBytes(path, before));
    const std::optional<bool> written =
        testing::WriteOnAFullDisk(1024, [&] { return c.write(path); });
    if (!written) GTEST_SKIP() << "no file size limit for a child process here";
    EXPECT_FALSE(*written);
    EXPECT_EQ(ReadFileBytes(path), before);
    for (const std::string& name : Names(folder))
      EXPECT_TRUE(name.ends_with(".txt")) << "a temporary file is left: " << name;
  }
}

TEST(FileIo, WhatCannotBeReadOrWritten) {
  const TempFolder folder;
  const std::string missing_folder = folder.File("missing") + "/a.txt";
  struct Case {
    const char* what;
    std::string path;
  } unreadable[] = {
      {"a missing file", folder.File("missing.txt")},
      {"a file in a missing folder", missing_folder},
      {"a folder", folder.path()},
      {"no name", ""},
  };
  for (const Case& c : unreadable) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadFileBytes(c.path), std::nullopt);
  }
  for (const std::string& path : {missing_folder, folder.path(), std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(WriteFileBytes(path, std::string("x")));
    EXPECT_FALSE(ReplaceFileBytes(path, "x"));
  }
  EXPECT_FALSE(PathExists(missing_folder));
  EXPECT_FALSE(PathExists(""));
  EXPECT_TRUE(PathExists(folder.path()));  // a folder exists, though it cannot be read
}

}  // namespace
}  // namespace orvo::text
