#pragma once
// Click handlers, looked up by control name. Each layer registers the handlers of its buttons
// (roster, run control, start buttons, login, housekeeping); the front ends only call Click.

#include <functional>
#include <map>
#include <string>

namespace orvo::app {

class Handlers {
 public:
  using Handler = std::function<void()>;
  void Register(const std::string& control, Handler handler) { handlers_[control] = std::move(handler); }
  bool Has(const std::string& control) const { return handlers_.count(control) > 0; }
  // Runs the control's handler on the calling (UI) thread; false when it has none.
  bool Click(const std::string& control) const {
    auto it = handlers_.find(control);
    if (it == handlers_.end()) return false;
    it->second();
    return true;
  }

 private:
  std::map<std::string, Handler> handlers_;
};

}  // namespace orvo::app
