#include "sim/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "sim/sprite_art.h"
#include "text/file_io.h"
#include "vision/dictionary.h"

namespace orvo::sim {

namespace {

using Json = nlohmann::ordered_json;
using Pointer = Json::json_pointer;

// Line and column (both from 1) of a byte offset, as an editor shows them.
std::string LineColumn(const std::string& text, std::size_t byte) {
  int line = 1, column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) {
      ++column;  // count characters, not the continuation bytes of UTF-8
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Deeper documents are refused before they are built: the merge under "extends" and every
// copy of a document recurse once per level. Real scenes nest six levels.
constexpr int kMaxNesting = 100;
// Chains of "extends" longer than this are refused (each link is one more level of merging).
constexpr std::size_t kMaxExtends = 32;

// The library's message without its own "[json.exception…] parse error at …:" prefix.
std::string ParseProblem(const std::string& what) {
  const std::size_t column = what.find("column ");
  if (column == std::string::npos) {
    const std::size_t tag = what.rfind("] ", what.find(' '));
    return tag == std::string::npos ? what : what.substr(tag + 2);
  }
  const std::size_t colon = what.find(": ", column);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

// The offset of the first bracket that opens more than `limit` levels, outside strings.
std::optional<std::size_t> TooDeep(const std::string& text, int limit) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return i;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return std::nullopt;
}

// The library's document builder, keeping the position of the first error instead of throwing
// (a number too large for a double is reported without one otherwise).
class DocumentBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  explicit DocumentBuilder(Json& doc) : json_sax_dom_parser(doc, false) {}

  template <typename Exception>
  bool parse_error(std::size_t byte, const std::string&, const Exception& e) {
    error_byte = byte;
    error = e.what();
    return false;
  }

  std::size_t error_byte = 0;
  std::string error;
};

Json ParseJson(const SceneSource& source) {
  if (const auto deep = TooDeep(source.text, kMaxNesting))
    throw SceneError(source.file, LineColumn(source.text, *deep),
                     "nested deeper than " + std::to_string(kMaxNesting) + " levels");
  Json doc;
  DocumentBuilder builder(doc);
  if (!Json::sax_parse(source.text, &builder))
    throw SceneError(source.file,
                     LineColumn(source.text, builder.error_byte == 0 ? 0 : builder.error_byte - 1),
                     ParseProblem(builder.error));
  return doc;
}

// Reads one scene document, naming the member at fault in every error.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void Fail(const Pointer& at, const std::string& problem) const {
    const std::string position = at.empty() ? std::string("/") : at.to_string();
    throw SceneError(file_, position, problem);
  }

  const Json& Member(const Json& object, const Pointer& at, const char* key) const {
    auto it = object.find(key);
    if (it == object.end()) Fail(at, std::string("missing member \"") + key + "\"");
    return *it;
  }

  void OnlyMembers(const Json& object, const Pointer& at,
                   std::initializer_list<const char*> allowed) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
      const bool known = std::any_of(allowed.begin(), allowed.end(),
                                     [&](const char* a) { return it.key() == a; });
      if (!known) Fail(at / it.key(), "unknown member \"" + it.key() + "\"");
    }
  }

  void ExpectObject(const Json& value, const Pointer& at) const {
    if (!value.is_object()) Fail(at, "expected an object");
  }

  int Integer(const Json& value, const Pointer& at, long long low, long long high) const {
    if (!value.is_number_integer()) Fail(at, "expected a whole number");
    // An unsigned number above the signed range is out of range whatever it would wrap to.
    const bool huge = value.is_number_unsigned() && value.get<unsigned long long>() > 1ull << 62;
    const long long v = huge ? high : value.get<long long>();
    if (huge || v < low || v > high)
      Fail(at, "expected a number from " + std::to_string(low) + " to " + std::to_string(high) +
                   ", got " + value.dump());
    return static_cast<int>(v);
  }

  std::string Text(const Json& value, const Pointer& at) const {
    if (!value.is_string()) Fail(at, "expected a text");
    std::string text = value.get<std::string>();
    if (text.empty()) Fail(at, "expected a non-empty text");
    return text;
  }

  std::vector<int> Numbers(const Json& value, const Pointer& at, std::size_t count) const {
    if (!value.is_array() || value.size() != count)
      Fail(at, "expected an array of " + std::to_string(count) + " whole numbers");
    std::vector<int> numbers;
    for (std::size_t i = 0; i < count; ++i)
      numbers.push_back(Integer(value[i], at / i, -100000, 100000));
    return numbers;
  }

  vision::Rect Rectangle(const Json& value, const Pointer& at) const {
    const std::vector<int> n = Numbers(value, at, 4);
    if (n[2] < n[0] || n[3] < n[1]) Fail(at, "the rectangle's second corner is above or left of its first");
    return {n[0], n[1], n[2], n[3]};
  }

  std::uint32_t Colour(const Json& value, const Pointer& at) const {
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    const bool hex = text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
                       return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                     });
    if (!hex) Fail(at, "expected a colour of six hex digits such as \"ffc800\"");
    return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
  }

  std::vector<std::string> Names(const Json& value, const Pointer& at) const {
    if (!value.is_array()) Fail(at, "expected an array of sprite names");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < value.size(); ++i) names.push_back(Text(value[i], at / i));
    return names;
  }

  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

// A game's words are short; the limit keeps a scene file from asking for a picture of any size
// (a text's glyph takes 14 pixels a character).
constexpr int kMostTextCharacters = 64;

SpriteDef ReadSprite(const Reader& r, const std::string& id, const Json& value, const Pointer& at) {
  r.ExpectObject(value, at);
  r.OnlyMembers(value, at, {"picture", "text", "colour", "at"});
  SpriteDef sprite;
  sprite.id = id;
  const bool picture = value.contains("picture"), text = value.contains("text");
  if (picture == text) r.Fail(at, "a sprite has either \"picture\" or \"text\"");
  if (picture) {
    sprite.picture = r.Text(value["picture"], at / "picture");
    if (const std::string problem = PictureNameProblem(sprite.picture); !problem.empty())
      r.Fail(at / "picture", problem);
    if (value.contains("colour")) r.Fail(at / "colour", "only a text sprite has a colour");
  } else {
    sprite.kind = SpriteDef::Kind::Text;
    sprite.text = r.Text(value["text"], at / "text");
    // The text is drawn from, and searched in, its entry of the work folder's dictionary.
    if (const std::string problem = vision::DictionaryWordProblem(sprite.text); !problem.empty())
      r.Fail(at / "text", problem);
    if (CharacterCount(sprite.text) > kMostTextCharacters)
      r.Fail(at / "text", "a text of at most " + std::to_string(kMostTextCharacters) + " characters");
    sprite.colour = r.Colour(r.Member(value, at, "colour"), at / "colour");
  }
  const std::vector<int> place = r.Numbers(r.Member(value, at, "at"), at / "at", 2);
  sprite.x = place[0];
  sprite.y = place[1];
  return sprite;
}

constexpr const char* kTriggers[] = {"click", "double_click", "right_click", "key",
                                     "typed", "after_ms",     "wheel"};

Trigger ReadTrigger(const Reader& r, const Scene& scene, const Json& rule, const Pointer& at) {
  std::vector<std::string> present;
  for (const char* t : kTriggers)
    if (rule.contains(t)) present.emplace_back(t);
  if (present.size() != 1)
    r.Fail(at, "a rule has exactly one of \"click\", \"double_click\", \"right_click\", \"key\", "
               "\"typed\", \"after_ms\", \"wheel\"");
  const std::string& kind = present.front();
  const Json& value = rule[kind];
  const Pointer where = at / kind;
  Trigger t;
  if (kind == "click" || kind == "double_click" || kind == "right_click") {
    t.kind = Trigger::Kind::Click;
    t.button = kind == "click" ? MouseButton::Left
               : kind == "double_click" ? MouseButton::Double
                                        : MouseButton::Right;
    if (value.is_object()) {
      r.OnlyMembers(value, where, {"sprite", "area"});
      t.sprite = r.Text(r.Member(value, where, "sprite"), where / "sprite");
      if (scene.FindSprite(t.sprite) == nullptr)
        r.Fail(where / "sprite", "unknown sprite \"" + t.sprite + "\"");
      t.area = r.Rectangle(r.Member(value, where, "area"), where / "area");
    } else {
      t.area = r.Rectangle(value, where);
    }
  } else if (kind == "key") {
    t.kind = Trigger::Kind::Key;
    t.key = r.Integer(value, where, 1, 254);
  } else if (kind == "typed") {
    t.kind = Trigger::Kind::Typed;
    if (value.is_string()) {
      t.typed = value.get<std::string>();
    } else if (!(value.is_boolean() && value.get<bool>())) {
      r.Fail(where, "expected true (any text) or the text to wait for");
    }
  } else if (kind == "after_ms") {
    t.kind = Trigger::Kind::Timer;
    t.after_ms = r.Integer(value, where, 0, 86'400'000);
  } else {
    t.kind = Trigger::Kind::Wheel;
    if (!(value.is_boolean() && value.get<bool>())) r.Fail(where, "expected true");
  }
  return t;
}

Actions ReadActions(const Reader& r, const Scene& scene, const Json& rule, const Pointer& at) {
  Actions a;
  auto sprite_names = [&](const char* key) {
    std::vector<std::string> names;
    if (!rule.contains(key)) return names;
    names = r.Names(rule[key], at / key);
    for (std::size_t i = 0; i < names.size(); ++i)
      if (scene.FindSprite(names[i]) == nullptr)
        r.Fail(at / key / i, "unknown sprite \"" + names[i] + "\"");
    return names;
  };
  if (rule.contains("go")) a.go = r.Text(rule["go"], at / "go");  // checked once all states are known
  a.show = sprite_names("show");
  a.hide = sprite_names("hide");
  if (rule.contains("focus")) a.focus = r.Text(rule["focus"], at / "focus");
  auto flag = [&](const char* key) {
    if (!rule.contains(key)) return false;
    if (!rule[key].is_boolean()) r.Fail(at / key, "expected true or false");
    return rule[key].get<bool>();
  };
  a.launch_client = flag("launch");
  a.exit = flag("exit");
  return a;
}

Rule ReadRule(const Reader& r, const Scene& scene, const Json& value, const Pointer& at) {
  r.ExpectObject(value, at);
  r.OnlyMembers(value, at, {"click", "double_click", "right_click", "key", "typed", "after_ms",
                            "wheel", "go", "show", "hide", "focus", "launch", "exit"});
  return {ReadTrigger(r, scene, value, at), ReadActions(r, scene, value, at)};
}

State ReadState(const Reader& r, const Scene& scene, const std::string& name, const Json& value,
                const Pointer& at) {
  r.ExpectObject(value, at);
  r.OnlyMembers(value, at, {"show", "rules"});
  State state;
  state.name = name;
  if (value.contains("show")) {
    state.sprites = r.Names(value["show"], at / "show");
    for (std::size_t i = 0; i < state.sprites.size(); ++i)
      if (scene.FindSprite(state.sprites[i]) == nullptr)
        r.Fail(at / "show" / i, "unknown sprite \"" + state.sprites[i] + "\"");
  }
  if (value.contains("rules")) {
    const Json& rules = value["rules"];
    if (!rules.is_array()) r.Fail(at / "rules", "expected an array of rules");
    for (std::size_t i = 0; i < rules.size(); ++i)
      state.rules.push_back(ReadRule(r, scene, rules[i], at / "rules" / i));
  }
  return state;
}

void CheckGoTargets(const Reader& r, const Scene& scene) {
  for (const auto& [name, state] : scene.states)
    for (std::size_t i = 0; i < state.rules.size(); ++i) {
      const auto& go = state.rules[i].then.go;
      if (go && scene.states.count(*go) == 0)
        r.Fail(Pointer("/states") / name / "rules" / i / "go", "unknown state \"" + *go + "\"");
    }
}

Scene ReadScene(const Reader& r, const Json& doc, const std::string& name) {
  const Pointer root;
  r.ExpectObject(doc, root);
  r.OnlyMembers(doc, root, {"size", "background", "start", "sprites", "states"});
  Scene scene;
  scene.name = name;
  scene.file = r.file();
  if (doc.contains("size")) {
    const std::vector<int> size = r.Numbers(doc["size"], Pointer("/size"), 2);
    if (size[0] < 1 || size[1] < 1 || size[0] > 4096 || size[1] > 4096)
      r.Fail(Pointer("/size"), "expected a width and height from 1 to 4096");
    scene.width = size[0];
    scene.height = size[1];
  }
  if (doc.contains("background"))
    scene.background_seed =
        static_cast<std::uint32_t>(r.Integer(doc["background"], Pointer("/background"), 0, 1 << 30));
  if (doc.contains("sprites")) {
    const Json& sprites = doc["sprites"];
    r.ExpectObject(sprites, Pointer("/sprites"));
    for (auto it = sprites.begin(); it != sprites.end(); ++it)
      scene.sprites.push_back(ReadSprite(r, it.key(), it.value(), Pointer("/sprites") / it.key()));
  }
  const Json& states = r.Member(doc, root, "states");
  r.ExpectObject(states, Pointer("/states"));
  if (states.empty()) r.Fail(Pointer("/states"), "a scene needs at least one state");
  for (auto it = states.begin(); it != states.end(); ++it)
    scene.states[it.key()] = ReadState(r, scene, it.key(), it.value(), Pointer("/states") / it.key());
  scene.start = r.Text(r.Member(doc, root, "start"), Pointer("/start"));
  if (scene.states.count(scene.start) == 0)
    r.Fail(Pointer("/start"), "unknown state \"" + scene.start + "\"");
  CheckGoTargets(r, scene);
  return scene;
}

// A file of a chain of scenes extending one another, with its own document.
struct ChainFile {
  std::string file;
  Json doc;
};

// The document with the scenes it extends merged under it ("extends" chains, no cycles); each
// file's own document is appended to `chain`, the extending one first.
Json ResolveExtends(const SceneSource& source, const SceneFinder& find, std::set<std::string>& seen,
                    std::vector<ChainFile>& chain) {
  Json doc = ParseJson(source);
  chain.push_back({source.file, doc});
  if (!doc.is_object() || !doc.contains("extends")) return doc;
  const Reader r(source.file);
  const std::string base_name = r.Text(doc["extends"], Pointer("/extends"));
  if (!seen.insert(base_name).second)
    r.Fail(Pointer("/extends"), "scene \"" + base_name + "\" extends itself");
  if (seen.size() > kMaxExtends)
    r.Fail(Pointer("/extends"),
           "more than " + std::to_string(kMaxExtends) + " scenes extend one another");
  std::optional<SceneSource> base_source = find ? find(base_name) : std::nullopt;
  if (!base_source) r.Fail(Pointer("/extends"), "unknown scene \"" + base_name + "\"");
  Json base = ResolveExtends(*base_source, find, seen, chain);
  // Merged under, a base that is no object would vanish with its fault.
  Reader(base_source->file).ExpectObject(base, Pointer());
  doc.erase("extends");
  base.merge_patch(doc);
  return base;
}

}  // namespace

const SpriteDef* Scene::FindSprite(const std::string& id) const {
  for (const SpriteDef& s : sprites)
    if (s.id == id) return &s;
  return nullptr;
}

std::vector<std::string> Scene::PictureNames() const {
  std::vector<std::string> names;
  for (const SpriteDef& s : sprites)
    if (s.kind == SpriteDef::Kind::Picture &&
        std::find(names.begin(), names.end(), s.picture) == names.end())
      names.push_back(s.picture);
  return names;
}

std::vector<std::string> Scene::Texts() const {
  std::vector<std::string> texts;
  for (const SpriteDef& s : sprites)
    if (s.kind == SpriteDef::Kind::Text && std::find(texts.begin(), texts.end(), s.text) == texts.end())
      texts.push_back(s.text);
  return texts;
}

Scene ParseScene(const SceneSource& source, const std::string& name, const SceneFinder& find) {
  std::set<std::string> seen{name};
  std::vector<ChainFile> chain;
  const Json doc = ResolveExtends(source, find, seen, chain);
  try {
    return ReadScene(Reader(source.file), doc, name);
  } catch (const SceneError& e) {
    // The merged document is checked; a wrong member that came from a scene extended is that
    // scene's file's error. The first file of the chain whose own document holds the member
    // wrote it.
    if (e.position().empty() || e.position() == "/" || chain.size() < 2) throw;
    for (const ChainFile& link : chain) {
      bool holds = false;
      try {
        holds = link.doc.contains(Json::json_pointer(e.position()));
      } catch (const Json::exception&) {
      }
      if (holds) {
        if (link.file == source.file) throw;
        throw SceneError(link.file, e.position(), e.problem());
      }
    }
    throw;
  }
}

SceneLibrary::SceneLibrary(std::vector<std::string> folders) : folders_(std::move(folders)) {}

std::optional<SceneSource> SceneLibrary::Find(const std::string& name) const {
  for (const std::string& folder : folders_) {
    const std::string path = folder + "/" + name + ".json";
    // By the UTF-8 path (text::ReadFileBytes): a folder with a Chinese name opens on Windows too.
    if (auto bytes = text::ReadFileBytes(path)) return SceneSource{path, std::move(*bytes)};
    // One there that cannot be read (no permission, a folder of that name) is no reason to play
    // another scene without a word.
    if (text::PathExists(path)) throw SceneError(path + ": cannot read the file");
  }
  const auto& built_in = BuiltInScenes();
  auto it = built_in.find(name);
  if (it == built_in.end()) return std::nullopt;
  return SceneSource{name + ".json", it->second};
}

std::shared_ptr<const Scene> SceneLibrary::Load(const std::string& name) {
  std::lock_guard lock(mutex_);
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
  std::optional<SceneSource> source = Find(name);
  if (!source) throw SceneError("no scene named \"" + name + "\"");
  auto scene = std::make_shared<const Scene>(
      ParseScene(*source, name, [this](const std::string& n) { return Find(n); }));
  loaded_[name] = scene;
  return scene;
}

std::vector<std::string> SceneLibrary::BuiltInNames() {
  std::vector<std::string> names;
  for (const auto& [name, text] : BuiltInScenes()) names.push_back(name);
  return names;
}

}  // namespace orvo::sim
