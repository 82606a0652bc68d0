#pragma once
// UTF-8 inside Orvo, UTF-16 at the wide Win32 call: the one pair of conversions every Windows
// file uses, built on text::ToUtf16 / FromUtf16 (wchar_t is 16 bits on Windows).

#include <string>
#include <string_view>

#include "text/text.h"

namespace orvo::platform::win32 {

inline std::wstring Wide(std::string_view utf8) {
  const std::u16string utf16 = text::ToUtf16(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}

inline std::string Narrow(std::wstring_view wide) {
  return text::FromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

}  // namespace orvo::platform::win32
