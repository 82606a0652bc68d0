#pragma once
// The outside automation component (ProgID dm.dmsoft) behind plugin::Plugin, called by name
// through IDispatch. Each instance lives on its own apartment thread (apartment_thread.h explains
// the model): every call, from any thread, is run there, one at a time.

#include <memory>
#include <optional>
#include <string>

#include "plugin/plugin.h"
#include "plugin/win32/apartment_thread.h"
#include "plugin/win32/dispatch_object.h"

namespace orvo::plugin::win32 {

inline constexpr const wchar_t* kComponentProgId = L"dm.dmsoft";

class ComPlugin final : public Plugin {
 public:
  // A new instance of `prog_id`, or nullptr when none can be made (not registered).
  static std::unique_ptr<ComPlugin> Create(const std::wstring& prog_id = kComponentProgId);
  // Releases the object on its own thread, then ends that thread.
  ~ComPlugin() override;

  std::string FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures,
                       const std::string& delta, double similarity, int direction) override;
  std::string FindStrE(int x1, int y1, int x2, int y2, const std::string& text,
                       const std::string& colours, double similarity) override;
  int MoveTo(int x, int y) override;
  int LeftClick() override;
  int RightClick() override;
  int LeftDoubleClick() override;
  int WheelDown() override;
  int KeyPress(int virtual_key) override;
  int KeyDown(int virtual_key) override;
  int KeyUp(int virtual_key) override;
  int SendString(WindowHandle window, const std::string& text) override;
  int SetPath(const std::string& path) override;
  int SetDict(int index, const std::string& file) override;
  int BindWindowEx(WindowHandle window, const std::string& display, const std::string& mouse,
                   const std::string& keypad, const std::string& public_mode, int mode) override;
  std::string Ver() override;

  // Calls any method of the component by name (for methods Orvo does not list, and tests);
  // nullopt when the component has no such method or the call failed.
  std::optional<Variant> Call(const std::wstring& name, std::vector<Variant> arguments);

 private:
  ComPlugin() = default;
  std::string CallText(const std::wstring& name, std::vector<Variant> arguments,
                       const std::string& failed);
  int CallInt(const std::wstring& name, std::vector<Variant> arguments);

  std::unique_ptr<ApartmentThread> apartment_;
  std::optional<DispatchObject> object_;  // touched only on the apartment's thread
};

}  // namespace orvo::plugin::win32
