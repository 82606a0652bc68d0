#pragma once
// The front end's Host as the handlers see it: the same services, except that ending the
// process (a malformed account file does) first runs `before_end`, which saves the operator's
// settings files.

#include <cstdlib>
#include <functional>
#include <utility>

#include "runtime/host.h"

namespace orvo::app {

class SavingHost final : public runtime::Host {
 public:
  SavingHost(runtime::Host& host, std::function<void()> before_end)
      : host_(host), before_end_(std::move(before_end)) {}

  void ShowMessage(const std::string& text, const std::string& title, int style) override {
    host_.ShowMessage(text, title, style);
  }
  std::optional<std::string> ChooseFile(const std::string& initial_folder,
                                        const std::string& filter) override {
    return host_.ChooseFile(initial_folder, filter);
  }
  std::string RunDirectory() override { return host_.RunDirectory(); }
  std::string CurrentDirectory() override { return host_.CurrentDirectory(); }
  [[noreturn]] void EndProcess(int code) override {
    before_end_();
    host_.EndProcess(code);
    std::abort();  // not reached
  }

 private:
  runtime::Host& host_;
  std::function<void()> before_end_;
};

}  // namespace orvo::app
