// orvo.exe --trace: every plugin call and every status write of a real run lands in the file,
// and a trace that cannot be written is said without keeping Orvo from starting.
#include <gtest/gtest.h>
#include <windows.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "orvo_process.h"
#include "platform/win32/wide.h"

namespace orvo::win32_tests {
namespace {

using platform::win32::Narrow;
using Json = nlohmann::json;

std::vector<Json> TraceLines(const std::string& bytes) {
  std::vector<Json> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  return lines;
}

TEST(OrvoTraceTest, ARunsPluginCallsAndStatusWritesAreTraced) {
  const std::wstring folder = FreshFolder(L"orvo trace test");
  const std::wstring accounts = folder + L"accounts.txt";
  const std::wstring trace = folder + L"跟踪.jsonl";
  WriteFileBytes(accounts, "a=1\r\nb=2\r\n");
  OrvoProcess orvo(folder, L"--plugin=test --trace \"" + trace + L"\"");
  ASSERT_NE(orvo.WaitForMainWindow(), nullptr) << orvo.Messages();
  SendMessageW(orvo.Control("编辑框1"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(accounts.c_str()));
  orvo.Click("一键登录");  // no launcher: it looks for the launcher's screen until stopped
  ASSERT_TRUE(WaitUntil([&] { return orvo.RowCount() == 2 && orvo.Cell(1, 4) == "开始运行"; }));
  orvo.Click("全部停止");
  ASSERT_TRUE(WaitUntil([&] { return orvo.Cell(0, 4) == "停止" && orvo.Cell(1, 4) == "停止"; }));
  PostMessageW(orvo.main_window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(orvo.WaitForExit(), 0u);
  EXPECT_EQ(orvo.Messages(), "");

  const std::vector<Json> lines = TraceLines(ReadFileBytes(trace));
  ASSERT_FALSE(lines.empty());
  // The version check of start-up comes first: every slot's object, then slot 0's.
  EXPECT_EQ(lines.front()["op"], "Ver");
  EXPECT_EQ(lines.front()["ret"], "7.2450");
  std::set<int> version_checked;
  bool searched_on_slot0 = false;
  std::vector<std::string> statuses[3];
  for (const Json& line : lines) {
    ASSERT_TRUE(line.contains("t") && line["t"].is_number()) << line.dump();
    if (line["op"] == "Ver") version_checked.insert(line["slot"].get<int>());
    if (line["op"] == "FindPicE" && line["slot"] == 0) searched_on_slot0 = true;
    if (line["op"] == "status") {
      const int slot = line["slot"];
      ASSERT_TRUE(slot == 1 || slot == 2) << line.dump();
      statuses[slot].push_back(line["text"]);
    }
  }
  EXPECT_EQ(version_checked.size(), 201u);  // slots 0 to 200
  EXPECT_TRUE(searched_on_slot0);           // the launch loop's searches through UiPlugin
  // 一键登录 marks the last ticked row; 全部停止 then writes every row, and closing the window
  // stops every slot once more.
  EXPECT_EQ(statuses[1], (std::vector<std::string>{"停止", "停止"}));
  EXPECT_EQ(statuses[2], (std::vector<std::string>{"开始运行", "停止", "停止"}));
}

TEST(OrvoTraceTest, ATraceThatCannotBeWrittenIsSaidAndOrvoRunsOn) {
  const std::wstring folder = FreshFolder(L"orvo trace test unwritable");
  const std::wstring trace = folder + L"no such folder\\trace.jsonl";
  OrvoProcess orvo(folder, L"--plugin=test --trace \"" + trace + L"\"");
  ASSERT_NE(orvo.WaitForMainWindow(), nullptr) << orvo.Messages();
  PostMessageW(orvo.main_window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(orvo.WaitForExit(), 0u);
  EXPECT_EQ(orvo.Messages(),
            "48\tOrvo\t无法写入跟踪文件“" + Narrow(trace) + "”，本次运行不记录跟踪。\n");
  EXPECT_FALSE(FileExists(trace));
}

}  // namespace
}  // namespace orvo::win32_tests
