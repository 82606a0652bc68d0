#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/status_trace.h"
#include "plugin/plugin_object.h"
#include "plugin/trace_plugin.h"
#include "base/clock.h"
#include "base/thread_control.h"
#include "support/sim_world.h"
#include "ui/form.h"

namespace orvo::plugin {
namespace {

using Json = nlohmann::json;
using testing::SimWorld;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class TraceTest : public ::testing::Test {
 protected:
  TraceTest() { runtime::InstallClock(&world.clock); }
  ~TraceTest() override { runtime::InstallClock(nullptr); }

  SimWorld world;
  std::ostringstream out;
  TraceLog log{out};
};

TEST_F(TraceTest, EveryCallIsALineWithGameTimeSlotArgumentsAndResult) {
  const WindowHandle window = world.desktop.MainWindow(world.desktop.StartGameClient());
  EnginePluginFactory engines(world.desktop);
  TracingPluginFactory traced(engines, log);
  PluginObject object(traced, 3);
  object.CreatePluginInstance();  // checks the version: traced too
  object.SetPath(world.desktop.pictures().folder());
  world.clock.Advance(250);
  object.BindWindowEx(window, "gdi2", "windows", "windows", "", 0);
  object.MoveTo(882, 304);
  object.LeftClick();  // holds the button down for 30 to 60 ms of the clock
  const std::int64_t released = world.clock.NowMs();
  EXPECT_GE(released, 280);
  EXPECT_LE(released, 310);
  world.clock.Advance(50);
  object.FindPicE(74, 204, 941, 690, "小键盘回车.bmp|", "000000", 0.9, 0);
  object.SendString(window, "密码");

  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 7u);
  const Json expected[] = {
      {{"t", 0}, {"slot", 3}, {"op", "Ver"}, {"args", Json::array()}, {"ret", "7.2450"}},
      {{"t", 0}, {"slot", 3}, {"op", "SetPath"}, {"args", {world.desktop.pictures().folder()}}, {"ret", 1}},
      {{"t", 250}, {"slot", 3}, {"op", "BindWindowEx"}, {"args", {window, "gdi2", "windows", "windows", "", 0}}, {"ret", 1}},
      {{"t", 250}, {"slot", 3}, {"op", "MoveTo"}, {"args", {882, 304}}, {"ret", 1}},
      {{"t", 250}, {"slot", 3}, {"op", "LeftClick"}, {"args", Json::array()}, {"ret", 1}},
      {{"t", released + 50}, {"slot", 3}, {"op", "FindPicE"},
       {"args", {74, 204, 941, 690, "小键盘回车.bmp|", "000000", 0.9, 0}}, {"ret", "0|600|560"}},
      {{"t", released + 50}, {"slot", 3}, {"op", "SendString"}, {"args", {window, "<2 characters>"}}, {"ret", 1}},
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(Json::parse(lines[i]), expected[i]) << lines[i];
    EXPECT_EQ(lines[i].rfind("{\"t\":", 0), 0u) << "members keep their documented order";
  }
}

// A worker force-ended while its click holds the button down, when the press has reached the
// game already: the trace has the call's line.
TEST_F(TraceTest, ACallEndedInsideByAForcedEndHasItsLine) {
  const WindowHandle window = world.desktop.MainWindow(world.desktop.StartGameClient());
  EnginePluginFactory engines(world.desktop);
  TracingPluginFactory traced(engines, log);
  PluginObject object(traced, 3);
  object.CreatePluginInstance();
  object.BindWindowEx(window, "gdi2", "windows", "windows", "", 0);
  runtime::ThreadControl control;
  bool ended = false;
  std::thread worker([&] {
    runtime::AttachCurrentThread(&control);
    try {
      object.LeftClick();
    } catch (const runtime::ForcedEnd&) {
      ended = true;
    }
  });
  while (world.clock.SleepingThreads() == 0) std::this_thread::yield();  // inside the hold
  control.RequestEnd();
  worker.join();
  EXPECT_TRUE(ended);
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_FALSE(lines.empty());
  const Json last = Json::parse(lines.back());
  EXPECT_EQ(last["op"], "LeftClick");
  EXPECT_EQ(last["ret"], "forced end");
}

TEST_F(TraceTest, TypedTextIsRecordedOnlyAsItsLength) {
  const WindowHandle window = world.desktop.MainWindow(world.desktop.StartGameClient());
  EnginePluginFactory engines(world.desktop);
  TracingPluginFactory traced(engines, log);
  PluginObject object(traced, 1);
  object.CreatePluginInstance();
  ASSERT_EQ(object.BindWindowEx(window, "gdi2", "windows", "windows", "", 0), 1);
  const std::pair<std::string, std::string> cases[] = {
      {"pw1", "<3 characters>"}, {"x", "<1 character>"}, {"", "<0 characters>"},
      {"密码🔑", "<3 characters>"}, {"\xE5\xAF", "<1 character>"}};
  for (const auto& [typed, recorded] : cases) {
    out.str("");
    EXPECT_EQ(object.SendString(window, typed), 1);  // still typed as it is
    const Json line = Json::parse(Lines(out.str()).at(0));
    EXPECT_EQ(line["op"], "SendString");
    EXPECT_EQ(line["args"], (Json{window, recorded}));
    if (!typed.empty()) {
      EXPECT_EQ(out.str().find(typed), std::string::npos) << typed;
    }
  }
}

TEST_F(TraceTest, StatusCellWritesAreLinesOfTheirRowsSlot) {
  ui::Form form;
  app::StatusTrace status(form, log);
  form.AppendRow({"1", "a", "", "", ""}, true);
  form.AppendRow({"2", "b", "", "", ""}, true);
  world.clock.Advance(40);
  form.SetStatus(1, "账号登录中");
  form.SetCell(1, 1, "not a status");
  form.SetStatus(0, "停止");
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Json::parse(lines[0]),
            (Json{{"t", 40}, {"slot", 2}, {"op", "status"}, {"text", "账号登录中"}}));
  EXPECT_EQ(Json::parse(lines[1]), (Json{{"t", 40}, {"slot", 1}, {"op", "status"}, {"text", "停止"}}));
}

TEST_F(TraceTest, TheDecoratorPassesResultsThroughUnchanged) {
  EnginePlugin plain(world.desktop);
  TracePlugin traced(std::make_unique<EnginePlugin>(world.desktop), 0, log);
  EXPECT_EQ(traced.Ver(), plain.Ver());
  EXPECT_EQ(traced.BindWindowEx(0x7fff0000, "gdi2", "windows", "windows", "", 0), 0);
  EXPECT_EQ(traced.FindPicE(0, 0, 10, 10, "nothing.bmp", "000000", 0.9, 0), kNotFound);
  EXPECT_EQ(Lines(out.str()).size(), 3u);
}

TEST(TraceFile, OpensAFileAndRefusesAFolderThatIsMissing) {
  testing::TempFolder folder;
  {
    auto log = TraceLog::OpenFile(folder.File("trace.jsonl"));
    ASSERT_NE(log, nullptr);
    log->Status(4, "x");
  }
  ASSERT_TRUE(folder.Read("trace.jsonl"));
  EXPECT_NE(folder.Read("trace.jsonl")->find("\"slot\":4"), std::string::npos);
  EXPECT_EQ(TraceLog::OpenFile(folder.File("missing/trace.jsonl")), nullptr);
}

}  // namespace
}  // namespace orvo::plugin
