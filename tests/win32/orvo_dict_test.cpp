// orvo-dict.exe started as the operator starts it: its word reaches the dictionary as typed,
// also where the system's code page cannot hold it.
#include <gtest/gtest.h>

#include "platform/win32/wide.h"
#include "vision/bmp.h"
#include "win32_test_support.h"

namespace orvo::win32_tests {
namespace {

TEST(OrvoDictTest, AWordOutsideTheCodePageIsWrittenAsTyped) {
  const std::wstring folder = FreshFolder(L"orvo dict word");
  vision::Image image(3, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) image.set(x, y, 0xff000000u);
  image.set(1, 1, 0xffffffffu);
  ASSERT_TRUE(vision::WriteBmp(image, platform::win32::Narrow(folder + L"word.bmp")));

  // 한 (U+D55C) is in no Chinese code page.
  Child dict = StartChild(L"\"" + ProgramFolder() +
                              L"orvo-dict.exe\" \uD55C word.bmp ffffff-000000 --append zk.txt",
                          folder);
  EXPECT_EQ(dict.Wait(), 0u);
  EXPECT_EQ(ReadFileBytes(folder + L"zk.txt"), "\xED\x95\x9C\t1\n");
}

}  // namespace
}  // namespace orvo::win32_tests
