#pragma once
// Late binding through IDispatch: methods called by name, each name looked up once
// (GetIDsOfNames) and its DISPID kept for every later call. Used on one apartment thread only.

#include <oaidl.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plugin/win32/com_ptr.h"
#include "plugin/win32/variant.h"

namespace orvo::plugin::win32 {

class DispatchObject {
 public:
  // An instance of the class registered under `prog_id`; empty when it is not registered or
  // cannot be made. COM must be initialised on the calling thread.
  static std::optional<DispatchObject> Create(const std::wstring& prog_id);

  // Calls the method `name` with `arguments` (in the method's order); nullopt when the object
  // has no such method or the call failed.
  std::optional<Variant> Call(const std::wstring& name, std::vector<Variant>& arguments);

 private:
  explicit DispatchObject(ComPtr<IDispatch> object) : object_(std::move(object)) {}
  std::optional<DISPID> IdOf(const std::wstring& name);

  ComPtr<IDispatch> object_;
  std::map<std::wstring, DISPID> ids_;
};

}  // namespace orvo::plugin::win32
