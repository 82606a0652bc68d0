#include "text/utf8_path.h"

#include "text/text.h"

namespace orvo::text {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
#ifdef _WIN32
  // The library's own conversion throws on bytes that are not UTF-8; ours replaces them, and the
  // file of that name is then simply not found or refused.
  const std::u16string wide = ToUtf16(utf8);
  return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
#else
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#endif
}

std::string Utf8FromPath(const std::filesystem::path& path) {
#ifdef _WIN32
  // A name the system holds need not be valid UTF-16 (a lone surrogate): the library's own
  // conversion throws on it, ours gives '?' for it.
  const std::wstring& wide = path.native();
  return FromUtf16(std::u16string(wide.begin(), wide.end()));
#else
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#endif
}

}  // namespace orvo::text
