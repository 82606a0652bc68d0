#include "plugin/win32/dispatch_object.h"

#include <objbase.h>

#include <algorithm>

namespace orvo::plugin::win32 {

std::optional<DispatchObject> DispatchObject::Create(const std::wstring& prog_id) {
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(prog_id.c_str(), &clsid))) return std::nullopt;
  ComPtr<IDispatch> object;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                              IID_IDispatch, reinterpret_cast<void**>(object.put()))) ||
      !object) {
    return std::nullopt;
  }
  return DispatchObject(std::move(object));
}

std::optional<DISPID> DispatchObject::IdOf(const std::wstring& name) {
  if (auto known = ids_.find(name); known != ids_.end()) return known->second;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
    return std::nullopt;
  }
  ids_.emplace(name, id);
  return id;
}

std::optional<Variant> DispatchObject::Call(const std::wstring& name,
                                            std::vector<Variant>& arguments) {
  const std::optional<DISPID> id = IdOf(name);
  if (!id) return std::nullopt;
  // IDispatch takes the arguments last first.
  std::vector<VARIANT> reversed;
  reversed.reserve(arguments.size());
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(*it->get());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  Variant result;
  EXCEPINFO error{};
  UINT bad_argument = 0;
  const HRESULT hr = object_->Invoke(*id, IID_NULL, LOCALE_USER_DEFAULT,
                                     DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params,
                                     result.get(), &error, &bad_argument);
  if (hr == DISP_E_EXCEPTION) {
    SysFreeString(error.bstrSource);
    SysFreeString(error.bstrDescription);
    SysFreeString(error.bstrHelpFile);
  }
  if (FAILED(hr)) return std::nullopt;
  return result;
}

}  // namespace orvo::plugin::win32
