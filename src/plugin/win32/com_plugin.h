#pragma once
// The outside automation component (ProgID dm.dmsoft) behind plugin::Plugin, called by name
// through IDispatch. Each instance lives on its own apartment thread (apartment_thread.h explains
// the model): every call, from any thread, is run there, one at a time.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "plugin/generic_plugin.h"
#include "plugin/plugin.h"
#include "plugin/win32/apartment_thread.h"
#include "plugin/win32/dispatch_object.h"

namespace orvo::plugin::win32 {

inline constexpr const wchar_t* kComponentProgId = L"dm.dmsoft";

class ComPlugin final : public GenericPlugin<ComPlugin> {
 public:
  // A new instance of `prog_id`, or nullptr when none can be made (not registered).
  static std::unique_ptr<ComPlugin> Create(const std::wstring& prog_id = kComponentProgId);
  // Releases the object on its own thread, then ends that thread.
  ~ComPlugin() override;

  // Calls any method of the component by name (for methods Orvo does not list, and tests);
  // nullopt when the component has no such method or the call failed.
  std::optional<Variant> Call(const std::wstring& name, std::vector<Variant> arguments);

 private:
  ComPlugin() = default;

  // Every operation is the component's method of the same name with the same arguments.
  friend GenericPlugin<ComPlugin>;
  template <typename Result, typename Forward, typename... Args>
  Result Handle(std::string_view name, Result failed, Forward&&, const Args&... args) {
    std::vector<Variant> arguments;
    arguments.reserve(sizeof...(args));
    (arguments.push_back(Argument(args)), ...);
    const std::optional<Variant> result =
        Call(std::wstring(name.begin(), name.end()), std::move(arguments));
    if (!result) return failed;
    if constexpr (std::is_same_v<Result, int>) {
      return result->Int();
    } else {
      return result->Text();
    }
  }
  template <typename T>
  static Variant Argument(const T& value) {
    if constexpr (std::is_same_v<T, WindowHandle>) {
      return Variant(static_cast<int>(value));  // the component's 32-bit integers
    } else {
      return Variant(value);
    }
  }

  std::unique_ptr<ApartmentThread> apartment_;
  std::optional<DispatchObject> object_;  // touched only on the apartment's thread
};

}  // namespace orvo::plugin::win32
