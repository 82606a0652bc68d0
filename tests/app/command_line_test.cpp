#include <gtest/gtest.h>

#include "app/command_line.h"

namespace orvo::app {
namespace {

TEST(CommandLineOptionTest, BothFormsTheLastOneWinsAndAMissingValueIsAbsent) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{"--trace", "run.jsonl"}, "run.jsonl"},
      {{"--trace=跟踪 文件.jsonl"}, "跟踪 文件.jsonl"},
      {{"--trace="}, ""},
      {{"--trace=a", "--plugin", "engine", "--trace", "b"}, "b"},
      {{"--plugin", "--trace"}, std::nullopt},  // "--trace" is --plugin's value here
      {{"--trace"}, std::nullopt},              // no value after it
      {{"--tracex=a", "-trace", "a"}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    EXPECT_EQ(CommandLineOption(c.args, "--trace"), c.value) << shown;
  }
}

}  // namespace
}  // namespace orvo::app
