#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sim/scene_loader.h"

namespace orvo::sim {
namespace {

// A small valid scene; the table below breaks it in one place at a time.
constexpr const char* kGood = R"({
  "start": "a",
  "sprites": {"s": {"picture": "s.bmp", "at": [1, 2]}, "t": {"text": "字", "colour": "ffc800", "at": [3, 4]}},
  "states": {
    "a": {"show": ["s"], "rules": [{"click": [0, 0, 9, 9], "go": "b"}]},
    "b": {"rules": [{"key": 27, "go": "a"}, {"after_ms": 100, "show": ["t"]}]}
  }
})";

SceneFinder Finder(std::map<std::string, std::string> files) {
  return [files](const std::string& name) -> std::optional<SceneSource> {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return SceneSource{name + ".json", it->second};
  };
}

std::string ErrorOf(const std::string& text, const SceneFinder& find = {}) {
  try {
    ParseScene({"bad.json", text}, "bad", find);
  } catch (const SceneError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(SceneLoader, ReadsAValidScene) {
  const Scene scene = ParseScene({"good.json", kGood}, "good", {});
  EXPECT_EQ(scene.start, "a");
  EXPECT_EQ(scene.width, 1280);
  EXPECT_EQ(scene.height, 800);
  ASSERT_EQ(scene.sprites.size(), 2u);
  EXPECT_EQ(scene.sprites[0].id, "s");  // drawing order is the file's order
  EXPECT_EQ(scene.sprites[1].kind, SpriteDef::Kind::Text);
  EXPECT_EQ(scene.sprites[1].colour, 0xffc800u);
  const State& b = scene.states.at("b");
  ASSERT_EQ(b.rules.size(), 2u);
  EXPECT_EQ(b.rules[0].when.kind, Trigger::Kind::Key);
  EXPECT_EQ(b.rules[0].when.key, 27);
  EXPECT_EQ(b.rules[1].when.after_ms, 100);
  EXPECT_EQ(b.rules[1].then.show, std::vector<std::string>{"t"});
  EXPECT_EQ(scene.PictureNames(), std::vector<std::string>{"s.bmp"});
  EXPECT_EQ(scene.Texts(), std::vector<std::string>{"字"});
}

struct BadScene {
  const char* what;
  std::string text;
  const char* position;
  const char* problem;
};

TEST(SceneLoader, ErrorsNameFilePositionAndProblem) {
  const BadScene cases[] = {
      {"syntax", "{\n  \"start\": \"a\",\n  \"states\": {]\n}", "line 3, column 14", "syntax error"},
      {"not an object", "[1]", "/", "expected an object"},
      {"no states", R"({"start": "a"})", "/", "missing member \"states\""},
      {"no start", R"({"states": {"a": {}}})", "/", "missing member \"start\""},
      {"unknown start", R"({"start": "z", "states": {"a": {}}})", "/start", "unknown state \"z\""},
      {"typo in a member", R"({"start": "a", "states": {"a": {"rulez": []}}})", "/states/a/rulez",
       "unknown member \"rulez\""},
      {"unknown go", R"({"start": "a", "states": {"a": {"rules": [{"key": 13, "go": "b"}]}}})",
       "/states/a/rules/0/go", "unknown state \"b\""},
      {"unknown sprite shown", R"({"start": "a", "states": {"a": {"show": ["x"]}}})",
       "/states/a/show/0", "unknown sprite \"x\""},
      {"two triggers", R"({"start": "a", "states": {"a": {"rules": [{"key": 13, "typed": true}]}}})",
       "/states/a/rules/0", "exactly one of"},
      {"no trigger", R"({"start": "a", "states": {"a": {"rules": [{"go": "a"}]}}})",
       "/states/a/rules/0", "exactly one of"},
      {"upside-down rectangle",
       R"({"start": "a", "states": {"a": {"rules": [{"click": [10, 10, 5, 20]}]}}})",
       "/states/a/rules/0/click", "second corner"},
      {"short rectangle", R"({"start": "a", "states": {"a": {"rules": [{"click": [1, 2, 3]}]}}})",
       "/states/a/rules/0/click", "array of 4"},
      {"key out of range", R"({"start": "a", "states": {"a": {"rules": [{"key": 300}]}}})",
       "/states/a/rules/0/key", "from 1 to 254, got 300"},
      {"click on an unknown sprite",
       R"({"start": "a", "states": {"a": {"rules": [{"click": {"sprite": "q", "area": [0, 0, 1, 1]}}]}}})",
       "/states/a/rules/0/click/sprite", "unknown sprite \"q\""},
      {"bad colour",
       R"({"start": "a", "sprites": {"t": {"text": "x", "colour": "yellow", "at": [0, 0]}}, "states": {"a": {}}})",
       "/sprites/t/colour", "six hex digits"},
      {"picture and text",
       R"({"start": "a", "sprites": {"t": {"text": "x", "picture": "p.bmp", "at": [0, 0]}}, "states": {"a": {}}})",
       "/sprites/t", "either \"picture\" or \"text\""},
      {"sprite without place", R"({"start": "a", "sprites": {"s": {"picture": "p.bmp"}}, "states": {"a": {}}})",
       "/sprites/s", "missing member \"at\""},
      {"text with a line end",
       R"({"start": "a", "sprites": {"t": {"text": "x\ny", "colour": "ffc800", "at": [0, 0]}}, "states": {"a": {}}})",
       "/sprites/t/text", "tabs or line ends"},
      {"text read as a comment of the dictionary",
       R"({"start": "a", "sprites": {"t": {"text": "#1", "colour": "ffc800", "at": [0, 0]}}, "states": {"a": {}}})",
       "/sprites/t/text", "start with '#'"},
      {"text too long",
       R"({"start": "a", "sprites": {"t": {"text": "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "colour": "ffc800", "at": [0, 0]}}, "states": {"a": {}}})",
       "/sprites/t/text", "at most 64 characters"},
      {"picture name stepping out of its folder",
       R"({"start": "a", "sprites": {"s": {"picture": "sub\\..\\p.bmp", "at": [0, 0]}}, "states": {"a": {}}})",
       "/sprites/s/picture", "a part \".\" or \"..\""},
      {"picture name at the root",
       R"({"start": "a", "sprites": {"s": {"picture": "\\p.bmp", "at": [0, 0]}}, "states": {"a": {}}})",
       "/sprites/s/picture", "may not start with"},
      {"picture name with a drive",
       R"({"start": "a", "sprites": {"s": {"picture": "c:p.bmp", "at": [0, 0]}}, "states": {"a": {}}})",
       "/sprites/s/picture", "drive"},
      {"empty picture name",
       R"({"start": "a", "sprites": {"s": {"picture": "", "at": [0, 0]}}, "states": {"a": {}}})",
       "/sprites/s/picture", "non-empty text"},
      {"flag not boolean", R"({"start": "a", "states": {"a": {"rules": [{"key": 13, "exit": 1}]}}})",
       "/states/a/rules/0/exit", "true or false"},
      {"no states at all", R"({"start": "a", "states": {}})", "/states", "at least one state"},
      {"unknown base", R"({"extends": "nowhere", "start": "a", "states": {"a": {}}})", "/extends",
       "unknown scene \"nowhere\""},
      {"number too large for a double", "{\"start\": \"a\",\n \"background\": 1e400}",
       "line 2, column 20", "number overflow parsing '1e400'"},
      {"whole number beyond 64 bits",
       R"({"start": "a", "background": 99999999999999999999999, "states": {"a": {}}})",
       "/background", "expected a whole number"},
      {"unsigned number beyond the signed range", R"({"start": "a", "background": 18446744073709551615, "states": {"a": {}}})",
       "/background", "got 18446744073709551615"},
  };
  for (const BadScene& c : cases) {
    const std::string message = ErrorOf(c.text);
    const std::string prefix = std::string("bad.json: ") + c.position + ": ";
    EXPECT_EQ(message.rfind(prefix, 0), 0u) << c.what << ": " << message;
    EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
  }
}

TEST(SceneLoader, AVariantChangesItsBaseAndKeepsTheRest) {
  const SceneFinder find = Finder({{"base", kGood}});
  const Scene variant = ParseScene(
      {"variant.json", R"({"extends": "base", "start": "b", "states": {"a": {"show": []}}})"},
      "variant", find);
  EXPECT_EQ(variant.start, "b");
  EXPECT_TRUE(variant.states.at("a").sprites.empty());    // arrays are replaced whole
  EXPECT_EQ(variant.states.at("a").rules.size(), 1u);     // members not named are kept
  EXPECT_EQ(variant.sprites.size(), 2u);
}

// The merged scene is what is checked, but a wrong member is the error of the file that wrote it:
// the nearest of the chain that holds it.
TEST(SceneLoader, AnErrorInAnExtendedSceneNamesTheFileThatHoldsIt) {
  const char* const kBadPlace =
      R"({"start": "a", "sprites": {"s": {"picture": "p.bmp", "at": [1, 2, 3]}}, "states": {"a": {}}})";
  const SceneFinder find = Finder({{"base", kBadPlace},
                                   {"middle", R"({"extends": "base", "start": "z"})"},
                                   {"good", kGood},
                                   {"list", "[1, 2, 3]"}});
  struct Case {
    const char* scene;
    const char* starts_with;
  } cases[] = {
      {R"({"extends": "base"})", "base.json: /sprites/s/at: "},
      {R"({"extends": "base", "sprites": {"s": {"picture": "q.bmp"}}})",
       "base.json: /sprites/s/at: "},
      {R"({"extends": "base", "sprites": {"s": {"at": [1]}}})", "bad.json: /sprites/s/at: "},
      {R"({"extends": "middle", "start": "a"})", "base.json: /sprites/s/at: "},
      {R"({"extends": "middle", "sprites": {"s": {"at": [1, 2]}}})", "middle.json: /start: "},
      {R"({"extends": "good", "states": {"a": {"show": ["x"]}}})", "bad.json: /states/a/show/0: "},
      // A base that is no object would vanish under the merge.
      {R"({"extends": "list", "start": "a", "states": {"a": {}}})",
       "list.json: /: expected an object"},
  };
  for (const Case& c : cases) {
    const std::string message = ErrorOf(c.scene, find);
    EXPECT_EQ(message.rfind(c.starts_with, 0), 0u) << c.scene << "\n" << message;
  }
}

TEST(SceneLoader, ACycleOfVariantsIsAnError) {
  const SceneFinder find = Finder({{"x", R"({"extends": "bad"})"}});
  const std::string message = ErrorOf(R"({"extends": "x"})", find);
  EXPECT_NE(message.find("extends itself"), std::string::npos) << message;
}

// `depth` nested objects {"a": {"a": … }} as the value of the member "deep".
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  text.append(depth, '}');
  return text;
}

TEST(SceneLoader, DeepNestingIsAnErrorNotAStackOverflow) {
  // Under "extends" the document is merged into its base level by level; a deep one would
  // overflow the stack there (and in every copy) before any member was checked.
  const SceneFinder find = Finder({{"base", kGood}});
  const std::string deep = R"({"extends": "base", "deep": )" + Nested(400'000) + "}";
  const std::string message = ErrorOf(deep, find);
  EXPECT_EQ(message.rfind("bad.json: line 1, column ", 0), 0u) << message.substr(0, 200);
  EXPECT_NE(message.find("nested deeper than 100 levels"), std::string::npos) << message.substr(0, 200);
  // Brackets inside texts do not count; a scene of ordinary depth still reads.
  const std::string brackets = R"({"extends": "base", "sprites": {"s": {"picture": ")" +
                               std::string(500, '[') + R"(.bmp", "at": [1, 2]}}})";
  EXPECT_EQ(ParseScene({"b.json", brackets}, "b", find).sprites.size(), 2u);
}

TEST(SceneLoader, ALongChainOfVariantsIsAnError) {
  std::map<std::string, std::string> files{{"v0", kGood}};
  for (int i = 1; i <= 40; ++i)
    files["v" + std::to_string(i)] = R"({"extends": "v)" + std::to_string(i - 1) + "\"}";
  const std::string message = ErrorOf(R"({"extends": "v40"})", Finder(files));
  EXPECT_NE(message.find("scenes extend one another"), std::string::npos) << message;
  EXPECT_NO_THROW(ParseScene({"v.json", R"({"extends": "v20"})"}, "v", Finder(files)));
}

TEST(SceneLoader, EveryBuiltInSceneLoads) {
  SceneLibrary library;
  ASSERT_FALSE(SceneLibrary::BuiltInNames().empty());
  for (const std::string& name : SceneLibrary::BuiltInNames())
    EXPECT_NO_THROW(library.Load(name)) << name;
  EXPECT_THROW(library.Load("no-such-scene"), SceneError);
}

}  // namespace
}  // namespace orvo::sim
