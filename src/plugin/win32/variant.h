#pragma once
// VARIANT arguments and results of late-bound calls. Texts cross as BSTRs (UTF-16) and are
// UTF-8 on Orvo's side.

#include <oaidl.h>

#include <string>

namespace orvo::plugin::win32 {

// An owned VARIANT, cleared (its BSTR freed) when it goes.
class Variant {
 public:
  Variant() { VariantInit(&value_); }
  explicit Variant(int number);
  explicit Variant(double number);
  explicit Variant(const std::string& utf8);
  Variant(Variant&& other) noexcept;
  Variant& operator=(Variant&& other) noexcept;
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { VariantClear(&value_); }

  VARIANT* get() { return &value_; }
  const VARIANT* get() const { return &value_; }

  // The value as text (numbers in their usual form); empty when it has no text form.
  std::string Text() const;
  // The value as a whole number; 0 when it has none.
  int Int() const;

 private:
  VARIANT value_;
};

}  // namespace orvo::plugin::win32
