// Every operation of the list passes through the wrappers built from it: PluginObject forwards
// it, the trace writes it, the recording backend records it, each under the operation's name and
// with the backend's answer; without an instance it answers its `failed` value.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "plugin/plugin_object.h"
#include "plugin/recording_plugin.h"
#include "plugin/trace_plugin.h"
#include "base/clock.h"

namespace orvo::plugin {
namespace {

// Arguments that no wrapper treats as special (window 1, not 0; a non-empty text).
template <typename T>
T Sample() {
  if constexpr (std::is_same_v<T, std::string>) {
    return "x";
  } else {
    return T(1);
  }
}

template <typename Result, typename... Params>
Result CallWithSamples(Plugin& plugin, Result (Plugin::*operation)(Params...)) {
  return (plugin.*operation)(Sample<std::decay_t<Params>>()...);
}

std::string Text(const std::string& answer) { return answer; }
std::string Text(int answer) { return std::to_string(answer); }

struct Operation {
  std::string name;
  std::string (*call)(Plugin&);
  std::string failed;
};

const std::vector<Operation>& Operations() {
#define ORVO_TEST_OPERATION(Result, Name, Parameters, Arguments, failed) \
  {#Name, [](Plugin& p) { return Text(CallWithSamples(p, &Plugin::Name)); }, Text(Result(failed))},
  static const std::vector<Operation> operations = {ORVO_PLUGIN_OPERATIONS(ORVO_TEST_OPERATION)};
#undef ORVO_TEST_OPERATION
  return operations;
}

std::string LastLine(const std::string& text) {
  std::istringstream in(text);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  return last;
}

TEST(PluginOperations, EachPassesThroughPluginObjectTraceAndRecordingUnderItsName) {
  runtime::ManualClock clock;
  runtime::InstallClock(&clock);
  RecordingPluginFactory recording;
  std::ostringstream out;
  TraceLog log(out);
  TracingPluginFactory traced(recording, log);
  PluginObject object(traced, 4);
  object.CreatePluginInstance();
  ASSERT_EQ(object.BindWindowEx(1001, "normal", "normal", "normal", "", 0), 1);  // a slot's
  // object passes searches and input on only while bound

  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    RecordingPlugin direct(recording.log(), 99, 99, kRequiredVersion);
    const std::string expected = op.call(direct);
    EXPECT_EQ(op.call(object), expected);
    const std::vector<std::string> calls = recording.log()->CallsOfSlot(4);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().substr(0, op.name.size() + 1), op.name + "(");
    const nlohmann::json line = nlohmann::json::parse(LastLine(out.str()));
    EXPECT_EQ(line["op"], op.name);
    EXPECT_EQ(line["slot"], 4);
  }
  runtime::InstallClock(nullptr);
}

TEST(PluginOperations, WithoutAnInstanceEachAnswersItsFailedValue) {
  RecordingPluginFactory recording;
  recording.set_unavailable(true);
  PluginObject object(recording, 2);
  object.CreatePluginInstance();  // no instance: the installation is asked for, the process runs on
  ASSERT_FALSE(object.has_instance());
  for (const Operation& op : Operations()) {
    EXPECT_EQ(op.call(object), op.failed) << op.name;
  }
  EXPECT_EQ(object.FindPicE(0, 0, 9, 9, "a.bmp", "000000", 0.9, 0), kNotFound);
  EXPECT_EQ(object.Ver(), "");
  EXPECT_EQ(object.MoveTo(1, 1), 0);
}

}  // namespace
}  // namespace orvo::plugin
