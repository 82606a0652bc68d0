#include "plugin/trace_plugin.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "base/clock.h"
#include "text/utf8_path.h"

namespace orvo::plugin {

namespace {

std::int64_t GameMs() { return runtime::CurrentClock().NowMs(); }

// What the trace records of typed text: only its length. Typed text is mostly an account's
// password, and a trace is meant to be attached to a report.
std::string TypedText(std::string_view text) {
  const std::size_t characters = static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(),
                    [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
  return "<" + std::to_string(characters) + (characters == 1 ? " character>" : " characters>");
}

}  // namespace

TraceLog::TraceLog(std::ostream& out) : out_(out) {}

std::unique_ptr<TraceLog> TraceLog::OpenFile(const std::string& path) {
  auto file = std::make_unique<std::ofstream>(text::PathFromUtf8(path),
                                              std::ios::binary | std::ios::trunc);
  if (!*file) return nullptr;
  auto log = std::make_unique<TraceLog>(*file);
  log->owned_ = std::move(file);
  return log;
}

TraceLog::~TraceLog() = default;

void TraceLog::WriteLine(const Json& line) {
  // Texts that are not UTF-8 (a damaged account line) are written with replacement characters
  // rather than lost.
  const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::lock_guard lock(mutex_);
  out_ << text << '\n';
  out_.flush();  // a stuck or killed run still leaves its trace
}

void TraceLog::Call(std::int64_t t, int slot, std::string_view op, Json args, Json ret) {
  Json line;
  line["t"] = t;
  line["slot"] = slot;
  line["op"] = op;
  line["args"] = std::move(args);
  line["ret"] = std::move(ret);
  WriteLine(line);
}

void TraceLog::Status(int slot, const std::string& text) {
  Json line;
  line["t"] = GameMs();
  line["slot"] = slot;
  line["op"] = "status";
  line["text"] = text;
  WriteLine(line);
}

TracePlugin::TracePlugin(std::unique_ptr<Plugin> inner, int slot, TraceLog& log)
    : inner_(std::move(inner)), slot_(slot), log_(log) {}

template <typename Result, typename Call>
Result TracePlugin::Traced(std::string_view op, TraceLog::Json args, Call&& call) {
  const std::int64_t t = GameMs();
  Result result = call();
  log_.Call(t, slot_, op, std::move(args), result);
  return result;
}

using Json = TraceLog::Json;

std::string TracePlugin::FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures,
                                  const std::string& delta, double similarity, int direction) {
  return Traced<std::string>(
      "FindPicE", Json::array({x1, y1, x2, y2, pictures, delta, similarity, direction}),
      [&] { return inner_->FindPicE(x1, y1, x2, y2, pictures, delta, similarity, direction); });
}
std::string TracePlugin::FindStrE(int x1, int y1, int x2, int y2, const std::string& text,
                                  const std::string& colours, double similarity) {
  return Traced<std::string>(
      "FindStrE", Json::array({x1, y1, x2, y2, text, colours, similarity}),
      [&] { return inner_->FindStrE(x1, y1, x2, y2, text, colours, similarity); });
}
int TracePlugin::MoveTo(int x, int y) {
  return Traced<int>("MoveTo", Json::array({x, y}), [&] { return inner_->MoveTo(x, y); });
}
int TracePlugin::LeftClick() {
  return Traced<int>("LeftClick", Json::array(), [&] { return inner_->LeftClick(); });
}
int TracePlugin::RightClick() {
  return Traced<int>("RightClick", Json::array(), [&] { return inner_->RightClick(); });
}
int TracePlugin::LeftDoubleClick() {
  return Traced<int>("LeftDoubleClick", Json::array(), [&] { return inner_->LeftDoubleClick(); });
}
int TracePlugin::WheelDown() {
  return Traced<int>("WheelDown", Json::array(), [&] { return inner_->WheelDown(); });
}
int TracePlugin::KeyPress(int key) {
  return Traced<int>("KeyPress", Json::array({key}), [&] { return inner_->KeyPress(key); });
}
int TracePlugin::KeyDown(int key) {
  return Traced<int>("KeyDown", Json::array({key}), [&] { return inner_->KeyDown(key); });
}
int TracePlugin::KeyUp(int key) {
  return Traced<int>("KeyUp", Json::array({key}), [&] { return inner_->KeyUp(key); });
}
int TracePlugin::SendString(WindowHandle window, const std::string& text) {
  return Traced<int>("SendString", Json::array({window, TypedText(text)}),
                     [&] { return inner_->SendString(window, text); });
}
int TracePlugin::SetPath(const std::string& path) {
  return Traced<int>("SetPath", Json::array({path}), [&] { return inner_->SetPath(path); });
}
int TracePlugin::SetDict(int index, const std::string& file) {
  return Traced<int>("SetDict", Json::array({index, file}),
                     [&] { return inner_->SetDict(index, file); });
}
int TracePlugin::BindWindowEx(WindowHandle window, const std::string& display,
                              const std::string& mouse, const std::string& keypad,
                              const std::string& public_mode, int mode) {
  return Traced<int>("BindWindowEx", Json::array({window, display, mouse, keypad, public_mode, mode}),
                     [&] { return inner_->BindWindowEx(window, display, mouse, keypad, public_mode, mode); });
}
std::string TracePlugin::Ver() {
  return Traced<std::string>("Ver", Json::array(), [&] { return inner_->Ver(); });
}

std::unique_ptr<Plugin> TracingPluginFactory::Create(int slot) {
  std::unique_ptr<Plugin> inner = inner_.Create(slot);
  if (!inner) return nullptr;
  return std::make_unique<TracePlugin>(std::move(inner), slot, log_);
}

}  // namespace orvo::plugin
