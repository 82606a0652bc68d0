#include "plugin/trace_plugin.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "text/utf8_path.h"

namespace orvo::plugin {

namespace {

using Json = nlohmann::ordered_json;

Json ToJson(const TraceLog::Value& value) {
  return std::visit([](const auto& v) { return Json(v); }, value);
}

// Texts that are not UTF-8 (a damaged account line) are written with replacement characters
// rather than lost.
std::string LineText(const Json& line) {
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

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

std::int64_t TraceLog::Now() { return runtime::CurrentClock().NowMs(); }

void TraceLog::WriteLine(const std::string& text) {
  std::lock_guard lock(mutex_);
  out_ << text << '\n';
  out_.flush();  // a stuck or killed run still leaves its trace
}

void TraceLog::Call(std::int64_t t, int slot, std::string_view op,
                    const std::vector<Value>& args, const Value& ret) {
  Json line;
  line["t"] = t;
  line["slot"] = slot;
  line["op"] = op;
  line["args"] = Json::array();
  for (const Value& arg : args) line["args"].push_back(ToJson(arg));
  line["ret"] = ToJson(ret);
  WriteLine(LineText(line));
}

void TraceLog::Status(int slot, const std::string& text) {
  Json line;
  line["t"] = Now();
  line["slot"] = slot;
  line["op"] = "status";
  line["text"] = text;
  WriteLine(LineText(line));
}

TracePlugin::TracePlugin(std::unique_ptr<Plugin> inner, int slot, TraceLog& log)
    : inner_(std::move(inner)), slot_(slot), log_(log) {}

int TracePlugin::SendString(WindowHandle window, const std::string& text) {
  const std::int64_t t = TraceLog::Now();
  try {
    const int result = inner_->SendString(window, text);
    log_.Call(t, slot_, "SendString", {window, TypedText(text)}, result);
    return result;
  } catch (const runtime::ForcedEnd&) {
    log_.Call(t, slot_, "SendString", {window, TypedText(text)}, std::string(kForcedEnd));
    throw;
  }
}

std::unique_ptr<Plugin> TracingPluginFactory::Create(int slot) {
  std::unique_ptr<Plugin> inner = inner_.Create(slot);
  if (!inner) return nullptr;
  return std::make_unique<TracePlugin>(std::move(inner), slot, log_);
}

}  // namespace orvo::plugin
