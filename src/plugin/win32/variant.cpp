#include "plugin/win32/variant.h"

#include <oleauto.h>

#include "platform/win32/wide.h"

namespace orvo::plugin::win32 {

using platform::win32::Narrow;
using platform::win32::Wide;

Variant::Variant(int number) : Variant() {
  value_.vt = VT_I4;
  value_.lVal = number;
}

Variant::Variant(double number) : Variant() {
  value_.vt = VT_R8;
  value_.dblVal = number;
}

Variant::Variant(const std::string& utf8) : Variant() {
  const std::wstring wide = Wide(utf8);
  value_.vt = VT_BSTR;
  value_.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

Variant::Variant(Variant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }

Variant& Variant::operator=(Variant&& other) noexcept {
  if (this != &other) {
    VariantClear(&value_);
    value_ = other.value_;
    VariantInit(&other.value_);
  }
  return *this;
}

std::string Variant::Text() const {
  Variant converted;
  if (FAILED(VariantChangeType(converted.get(), const_cast<VARIANT*>(&value_), 0, VT_BSTR))) return {};
  const BSTR text = converted.get()->bstrVal;
  if (!text) return {};
  return Narrow(std::wstring_view(text, SysStringLen(text)));
}

int Variant::Int() const {
  Variant converted;
  if (FAILED(VariantChangeType(converted.get(), const_cast<VARIANT*>(&value_), 0, VT_I4))) return 0;
  return static_cast<int>(converted.get()->lVal);
}

}  // namespace orvo::plugin::win32
