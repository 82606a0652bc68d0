// A stand-in for the outside automation component, for tests only: an in-process COM server
// registered under the component's ProgID, answering its methods by name through IDispatch.
//
// - Ver answers the text of the environment variable ORVO_STANDIN_VERSION, or "7.2450" when it
//   is not set, so a test chooses the installed "version".
// - Every call is recorded; LastCall answers the last one as "Name(arg,arg,…)".
// - Lookups(name) answers how often GetIDsOfNames was asked for `name` on this object.
// - Instances answers how many objects of the server are alive.
// - A call on another thread than the one that made the object fails (RPC_E_WRONG_THREAD) and
//   counts in Violations, as does a call entered while another call of the object runs: the
//   apartment rules a real component relies on.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "plugin/operations.h"

namespace {

// {6D3B2A19-4C7E-4E0B-9A51-2F8E7C1D4B60}: the stand-in's own class.
const CLSID kClsid = {0x6d3b2a19, 0x4c7e, 0x4e0b, {0x9a, 0x51, 0x2f, 0x8e, 0x7c, 0x1d, 0x4b, 0x60}};
const wchar_t kClsidText[] = L"{6D3B2A19-4C7E-4E0B-9A51-2F8E7C1D4B60}";
const wchar_t kProgId[] = L"dm.dmsoft";

HMODULE this_module = nullptr;
std::atomic<long> live_objects{0};
std::atomic<long> violations{0};

// Every operation Orvo calls, then the stand-in's own methods for the tests.
const std::vector<std::wstring>& MethodNames() {
#define ORVO_STANDIN_NAME(Result, Name, Parameters, Arguments, failed) L"" #Name,
  static const std::vector<std::wstring> names = {
      ORVO_PLUGIN_OPERATIONS(ORVO_STANDIN_NAME) L"LastCall", L"Lookups", L"Instances",
      L"Violations"};
#undef ORVO_STANDIN_NAME
  return names;
}

std::wstring ArgText(const DISPPARAMS* params, UINT index) {
  // Arguments arrive last first.
  VARIANT converted;
  VariantInit(&converted);
  std::wstring text;
  if (SUCCEEDED(VariantChangeType(&converted, &params->rgvarg[params->cArgs - 1 - index], 0,
                                  VT_BSTR)) &&
      converted.bstrVal) {
    text.assign(converted.bstrVal, SysStringLen(converted.bstrVal));
  }
  VariantClear(&converted);
  return text;
}

long ArgInt(const DISPPARAMS* params, UINT index) { return _wtol(ArgText(params, index).c_str()); }

void SetText(VARIANT* result, const std::wstring& text) {
  if (!result) return;
  result->vt = VT_BSTR;
  result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

void SetInt(VARIANT* result, long value) {
  if (!result) return;
  result->vt = VT_I4;
  result->lVal = value;
}

std::wstring VersionText() {
  wchar_t buffer[256];
  const DWORD length = GetEnvironmentVariableW(L"ORVO_STANDIN_VERSION", buffer, 256);
  if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return L"7.2450";
  return std::wstring(buffer, length < 256 ? length : 0);
}

class StandIn final : public IDispatch {
 public:
  StandIn() : creator_(GetCurrentThreadId()) { ++live_objects; }
  ~StandIn() { --live_objects; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    HRESULT result = S_OK;
    const auto& known = MethodNames();
    for (UINT i = 0; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      for (std::size_t m = 0; m < known.size(); ++m) {
        if (_wcsicmp(known[m].c_str(), names[i]) == 0) ids[i] = static_cast<DISPID>(m + 1);
      }
      if (ids[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
      std::lock_guard lock(mutex_);
      ++lookups_[names[i]];
    }
    return result;
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO*, UINT*) override {
    if (GetCurrentThreadId() != creator_) {
      ++violations;
      return RPC_E_WRONG_THREAD;
    }
    if (inside_.exchange(true)) ++violations;
    if (result) VariantInit(result);
    const HRESULT hr = Answer(id, params, result);
    inside_ = false;
    return hr;
  }

 private:
  HRESULT Answer(DISPID id, const DISPPARAMS* params, VARIANT* result) {
    const auto& known = MethodNames();
    if (id < 1 || static_cast<std::size_t>(id) > known.size()) return DISP_E_MEMBERNOTFOUND;
    const std::wstring& name = known[static_cast<std::size_t>(id) - 1];
    if (name == L"LastCall") return SetText(result, last_call_), S_OK;
    if (name == L"Instances") return SetInt(result, live_objects.load()), S_OK;
    if (name == L"Violations") return SetInt(result, violations.load()), S_OK;
    if (name == L"Lookups") {
      std::lock_guard lock(mutex_);
      return SetInt(result, lookups_[ArgText(params, 0)]), S_OK;
    }
    Record(name, params);
    if (name == L"Ver") return SetText(result, VersionText()), S_OK;
    if (name == L"FindPicE") {
      if (ArgText(params, 4).empty()) return SetText(result, L"-1|-1|-1"), S_OK;
      return SetText(result, L"0|" + ArgText(params, 0) + L"|" + ArgText(params, 1)), S_OK;
    }
    if (name == L"FindStrE") {
      return SetText(result, L"0|" + ArgText(params, 2) + L"|" + ArgText(params, 3)), S_OK;
    }
    if (name == L"BindWindowEx") return SetInt(result, ArgInt(params, 0) != 0 ? 1 : 0), S_OK;
    SetInt(result, 1);
    return S_OK;
  }

  void Record(const std::wstring& name, const DISPPARAMS* params) {
    std::wstring call = name + L"(";
    for (UINT i = 0; i < params->cArgs; ++i) call += (i ? L"," : L"") + ArgText(params, i);
    last_call_ = call + L")";
  }

  const DWORD creator_;
  std::atomic<ULONG> references_{1};
  std::atomic<bool> inside_{false};
  std::wstring last_call_;
  std::mutex mutex_;
  std::map<std::wstring, long> lookups_;
};

class Factory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    StandIn* object = new StandIn();
    const HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory factory;

bool SetValue(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY opened;
  if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const LONG set = RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(opened);
  return set == ERROR_SUCCESS;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) this_module = module;
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (clsid != kClsid) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(iid, out);
}

STDAPI DllCanUnloadNow() { return S_FALSE; }

STDAPI DllRegisterServer() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(this_module, path, MAX_PATH);
  const std::wstring clsid_key = std::wstring(L"CLSID\\") + kClsidText;
  const bool ok = SetValue(HKEY_CLASSES_ROOT, std::wstring(kProgId) + L"\\CLSID", nullptr, kClsidText) &&
                  SetValue(HKEY_CLASSES_ROOT, clsid_key, nullptr, L"stand-in automation component") &&
                  SetValue(HKEY_CLASSES_ROOT, clsid_key + L"\\InprocServer32", nullptr, path) &&
                  SetValue(HKEY_CLASSES_ROOT, clsid_key + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
                  SetValue(HKEY_CLASSES_ROOT, clsid_key + L"\\ProgID", nullptr, kProgId);
  return ok ? S_OK : E_FAIL;
}

STDAPI DllUnregisterServer() {
  RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId);
  RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + kClsidText).c_str());
  return S_OK;
}
