#include "plugin/engine_plugin.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "base/thread_control.h"
#include "text/file_io.h"
#include "text/text.h"
#include "text/utf8_path.h"
#include "vision/color.h"
#include "vision/dictionary.h"
#include "vision/find_pic.h"
#include "vision/find_result.h"
#include "vision/find_str.h"
#include "vision/template_library.h"
#include "vision/windows_name.h"

namespace orvo::plugin {

namespace {

// One library per picture folder for the whole process: 200 slots searching the same templates
// read each file once.
std::shared_ptr<vision::TemplateLibrary> SharedLibrary(const std::string& folder) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<vision::TemplateLibrary>> libraries;
  std::lock_guard lock(mutex);
  std::weak_ptr<vision::TemplateLibrary>& entry = libraries[folder];
  std::shared_ptr<vision::TemplateLibrary> library = entry.lock();
  if (!library) {
    library = std::make_shared<vision::TemplateLibrary>(folder);
    entry = library;
  }
  return library;
}

// One dictionary per file for the whole process while its bytes stay the same: every slot's
// object sets the same zk.txt, and a private copy of a dictionary of a thousand words costs
// about 20 MB (two hundred of them more than a 32-bit process has). A file whose bytes changed
// is loaded again; nullptr when it cannot be read or parsed.
std::shared_ptr<const vision::Dictionary> SharedDictionary(const std::string& path) {
  std::optional<std::string> bytes = text::ReadFileBytes(path);
  if (!bytes) return nullptr;
  struct Entry {
    std::string bytes;
    std::weak_ptr<const vision::Dictionary> dictionary;
  };
  static std::mutex mutex;
  static std::map<std::string, Entry> dictionaries;
  std::lock_guard lock(mutex);
  Entry& entry = dictionaries[path];
  if (entry.bytes == *bytes) {
    if (std::shared_ptr<const vision::Dictionary> shared = entry.dictionary.lock()) return shared;
  }
  std::optional<vision::Dictionary> parsed = vision::Dictionary::Parse(*bytes);
  if (!parsed) return nullptr;
  auto shared = std::make_shared<const vision::Dictionary>(std::move(*parsed));
  entry = {std::move(*bytes), shared};
  return shared;
}

bool OneOf(const std::string& value, std::initializer_list<const char*> choices) {
  for (const char* c : choices)
    if (value == c) return true;
  return false;
}

// "prefix.a|prefix.b": every item starts with `prefix` and says more.
bool ItemList(const std::string& value, const std::string& prefix) {
  const std::vector<std::string> items = text::Split(value, "|");
  if (items.empty()) return false;
  for (const std::string& item : items)
    if (item.size() <= prefix.size() || item.compare(0, prefix.size(), prefix) != 0) return false;
  return true;
}

vision::Rect Rectangle(int x1, int y1, int x2, int y2) { return {x1, y1, x2, y2}; }

}  // namespace

bool ValidBindModes(const std::string& display, const std::string& mouse,
                    const std::string& keypad, const std::string& public_mode, int mode) {
  const bool display_ok = OneOf(display, {"normal", "gdi", "gdi2", "dx", "dx2", "dx3"});
  const bool mouse_ok = OneOf(mouse, {"normal", "windows", "windows2", "windows3", "dx", "dx2"}) ||
                        ItemList(mouse, "dx.mouse.");
  const bool keypad_ok = OneOf(keypad, {"normal", "windows", "dx"}) || ItemList(keypad, "dx.keypad.");
  const bool public_ok = public_mode.empty() || ItemList(public_mode, "dx.public.");
  const bool mode_ok = (mode >= 0 && mode <= 7) || mode == 11 || mode == 13 || mode == 101 || mode == 103;
  return display_ok && mouse_ok && keypad_ok && public_ok && mode_ok;
}

EnginePlugin::EnginePlugin(platform::Desktop& desktop, runtime::Clock* clock)
    : desktop_(desktop), clock_(clock) {}
EnginePlugin::~EnginePlugin() = default;

WindowHandle EnginePlugin::bound() const {
  std::lock_guard lock(mutex_);
  return bound_;
}

runtime::Clock& EnginePlugin::GameClock() const {
  return clock_ != nullptr ? *clock_ : runtime::CurrentClock();
}

WindowHandle EnginePlugin::WindowForSearch() {
  const WindowHandle window = bound();
  if (window != 0) pacer_.AwaitNewFrame(GameClock(), window);
  return window;
}

std::shared_ptr<vision::TemplateLibrary> EnginePlugin::Library() const {
  std::lock_guard lock(mutex_);
  return library_ ? library_ : SharedLibrary(".");
}

std::string EnginePlugin::FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures,
                                   const std::string& delta, double similarity, int direction) {
  // Paced first, also when nothing could match: a loop that searches again at once for a picture
  // that is missing or unreadable would otherwise spin.
  const WindowHandle window = WindowForSearch();
  const std::optional<vision::ColorDelta> colour_delta = vision::ParseColorDelta(delta);
  if (!colour_delta) return kNotFound;
  const std::vector<vision::TemplatePtr> templates = Library()->GetList(pictures);
  if (std::none_of(templates.begin(), templates.end(), [](const auto& t) { return t != nullptr; }))
    return kNotFound;  // nothing could match: spare the capture
  // A frame per call, not per thread: destructors of thread-local objects run after their
  // storage is gone in the Windows runtime's threads, which corrupts the heap as a worker ends.
  vision::Image frame;
  const runtime::ComputationOnClock search(GameClock());
  const std::optional<vision::Rect> captured =
      desktop_.Capture(window, Rectangle(x1, y1, x2, y2), frame);
  if (!captured) return kNotFound;
  vision::Match match = vision::FindPic(frame, {0, 0, frame.width - 1, frame.height - 1}, templates,
                                        *colour_delta, similarity, direction);
  if (!match.found()) return kNotFound;
  match.x += captured->x1;
  match.y += captured->y1;
  return vision::FormatFindResult(match);
}

std::string EnginePlugin::FindStrE(int x1, int y1, int x2, int y2, const std::string& text,
                                   const std::string& colours, double similarity) {
  std::shared_ptr<const vision::Dictionary> dictionary;
  {
    std::lock_guard lock(mutex_);
    dictionary = dictionaries_[0];
  }
  const WindowHandle window = WindowForSearch();  // paced first (see FindPicE)
  const std::optional<std::vector<vision::ColorRange>> ranges = vision::ParseColorRanges(colours);
  if (!dictionary || !ranges) return kNotFound;
  vision::Image frame;  // per call (see FindPicE)
  const runtime::ComputationOnClock search(GameClock());
  const std::optional<vision::Rect> captured =
      desktop_.Capture(window, Rectangle(x1, y1, x2, y2), frame);
  if (!captured) return kNotFound;
  vision::Match match = vision::FindStr(frame, {0, 0, frame.width - 1, frame.height - 1},
                                        *dictionary, text, *ranges, similarity);
  if (!match.found()) return kNotFound;
  match.x += captured->x1;
  match.y += captured->y1;
  return vision::FormatFindResult(match);
}

int EnginePlugin::Send(std::initializer_list<Kind> kinds, int key) {
  const WindowHandle window = bound();
  std::lock_guard lock(input_mutex_);
  for (Kind kind : kinds) {
    platform::InputEvent event;
    event.kind = kind;
    event.key = key;
    if (!desktop_.SendInput(window, event)) return 0;
  }
  return 1;
}

int EnginePlugin::Press(Kind down, Kind up, int key) {
  const WindowHandle window = bound();
  std::lock_guard lock(input_mutex_);
  platform::InputEvent event;
  event.kind = down;
  event.key = key;
  if (!desktop_.SendInput(window, event)) return 0;
  // Released also when the thread is force-ended meanwhile: a key left down would keep
  // acting in the game.
  const bool held = SleepOnClockUnlessEnded(GameClock(), DrawHoldMs());
  event.kind = up;
  const bool released = desktop_.SendInput(window, event);
  if (!held) throw runtime::ForcedEnd{};
  return released ? 1 : 0;
}

int EnginePlugin::MoveTo(int x, int y) {
  platform::InputEvent event;
  event.kind = Kind::MouseMove;
  event.x = x;
  event.y = y;
  const WindowHandle window = bound();
  std::lock_guard lock(input_mutex_);
  return desktop_.SendInput(window, event) ? 1 : 0;
}

int EnginePlugin::LeftClick() { return Press(Kind::LeftDown, Kind::LeftUp); }
int EnginePlugin::RightClick() { return Press(Kind::RightDown, Kind::RightUp); }
int EnginePlugin::LeftDoubleClick() {
  return Send({Kind::LeftDown, Kind::LeftUp, Kind::LeftDown, Kind::LeftUp});
}
int EnginePlugin::WheelDown() { return Send({Kind::WheelDown}); }
int EnginePlugin::KeyPress(int virtual_key) { return Press(Kind::KeyDown, Kind::KeyUp, virtual_key); }
int EnginePlugin::KeyDown(int virtual_key) { return Send({Kind::KeyDown}, virtual_key); }
int EnginePlugin::KeyUp(int virtual_key) { return Send({Kind::KeyUp}, virtual_key); }

int EnginePlugin::SendString(WindowHandle window, const std::string& text) {
  // Window 0 would be whatever has the focus: a password could land in another program.
  if (window == 0) return 0;
  platform::InputEvent event;
  event.kind = Kind::Text;
  event.text = text;
  std::lock_guard lock(input_mutex_);
  return desktop_.SendInput(window, event) ? 1 : 0;
}

int EnginePlugin::SetPath(const std::string& path) {
  std::error_code error;
  const bool exists = std::filesystem::is_directory(text::PathFromUtf8(path), error);
  std::lock_guard lock(mutex_);
  path_ = path;
  library_ = SharedLibrary(path.empty() ? std::string(".") : path);
  return exists ? 1 : 0;
}

int EnginePlugin::SetDict(int index, const std::string& file) {
  if (index < 0 || index >= static_cast<int>(dictionaries_.size())) return 0;
  std::string folder;
  {
    std::lock_guard lock(mutex_);
    folder = path_.empty() ? std::string(".") : path_;
  }
  const vision::ResolvedName resolved = vision::ResolveWindowsName(text::PathFromUtf8(folder), file);
  std::shared_ptr<const vision::Dictionary> loaded =
      resolved.file ? SharedDictionary(text::Utf8FromPath(*resolved.file)) : nullptr;
  std::lock_guard lock(mutex_);
  dictionaries_[static_cast<std::size_t>(index)] = loaded;
  return loaded ? 1 : 0;
}

std::shared_ptr<const vision::Dictionary> EnginePlugin::LoadedDictionary(int index) const {
  if (index < 0 || index >= static_cast<int>(dictionaries_.size())) return nullptr;
  std::lock_guard lock(mutex_);
  return dictionaries_[static_cast<std::size_t>(index)];
}

int EnginePlugin::BindWindowEx(WindowHandle window, const std::string& display,
                               const std::string& mouse, const std::string& keypad,
                               const std::string& public_mode, int mode) {
  if (!ValidBindModes(display, mouse, keypad, public_mode, mode)) return 0;
  if (window == 0 || !desktop_.IsWindow(window)) return 0;
  std::lock_guard lock(mutex_);
  bound_ = window;
  return 1;
}

std::string EnginePlugin::Ver() { return kEngineVersion; }

std::unique_ptr<Plugin> EnginePluginFactory::Create(int) {
  return std::make_unique<EnginePlugin>(desktop_, clock_);
}

}  // namespace orvo::plugin
