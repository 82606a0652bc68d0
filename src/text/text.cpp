#include "text/text.h"

#include <cerrno>
#include <mutex>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace orvo::text {

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      if (start < text.size()) pieces.emplace_back(text.substr(start));
      break;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  return pieces;
}

namespace {
std::mutex code_page_mutex;
std::string code_page = "GBK";
}  // namespace

void SetAnsiCodePage(std::string name) {
  std::lock_guard lock(code_page_mutex);
  code_page = std::move(name);
}

std::string AnsiCodePage() {
  std::lock_guard lock(code_page_mutex);
  return code_page;
}

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c >> 5) == 0x6) { cp = c & 0x1f; extra = 1; }
    else if ((c >> 4) == 0xe) { cp = c & 0x0f; extra = 2; }
    else if ((c >> 3) == 0x1e) { cp = c & 0x07; extra = 3; }
    else { out.push_back(u'?'); ++i; continue; }
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= utf8.size()) { bad = true; break; }
      const unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc >> 6) != 0x2) { bad = true; break; }
      cp = (cp << 6) | (cc & 0x3f);
    }
    if (bad) { out.push_back(u'?'); ++i; continue; }
    i += extra + 1;
    // A character written with more bytes than it needs, a surrogate half written as a
    // character, or past the last one: each could smuggle a character ('/', '=', NUL) past a
    // check of the bytes, and each reads as one '?'.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || (cp >= 0xd800 && cp < 0xe000) || cp > 0x10ffff) {
      out.push_back(u'?');
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xd800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xdc00 + (cp & 0x3ff)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string FromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xd800 && cp < 0xdc00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xdc00 &&
        utf16[i + 1] < 0xe000) {
      cp = 0x10000 + ((cp - 0xd800) << 10) + (utf16[i + 1] - 0xdc00);
      ++i;
    } else if (cp >= 0xd800 && cp < 0xe000) {
      cp = u'?';
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
      out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
  }
  return out;
}

#ifdef _WIN32

std::string FromAnsi(std::string_view ansi) {
  if (ansi.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(n, L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
  return FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

bool CodePageExists(const std::string&) { return true; }

std::string ToAnsi(std::string_view utf8) {
  if (utf8.empty()) return {};
  const std::u16string wide = ToUtf16(utf8);
  const wchar_t* w = reinterpret_cast<const wchar_t*>(wide.data());
  const int n = WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

#else

namespace {
// Converts with iconv; an input sequence that does not convert becomes '?' and is skipped.
std::string Convert(std::string_view in, const std::string& from, const std::string& to) {
  if (in.empty()) return {};
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);  // unknown code page: as is
  std::string out;
  out.resize(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  while (src_left > 0) {
    if (iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      const std::size_t used = static_cast<std::size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dst_left = out.size() - used;
      continue;
    }
    // EILSEQ or EINVAL: skip one byte and mark it.
    if (dst_left == 0) {
      const std::size_t used = static_cast<std::size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dst_left = out.size() - used;
    }
    *dst++ = '?';
    --dst_left;
    ++src;
    --src_left;
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  iconv_close(cd);
  return out;
}
}  // namespace

bool CodePageExists(const std::string& name) {
  const auto opens = [](const std::string& to, const std::string& from) {
    const iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
  };
  return !name.empty() && opens(name, "UTF-8") && opens("UTF-8", name);
}

std::string FromAnsi(std::string_view ansi) { return Convert(ansi, AnsiCodePage(), "UTF-8"); }
std::string ToAnsi(std::string_view utf8) { return Convert(utf8, "UTF-8", AnsiCodePage()); }

#endif

std::optional<std::string> ToAnsiExactly(std::string_view utf8) {
  std::string ansi = ToAnsi(utf8);
  if (FromAnsi(ansi) != utf8) return std::nullopt;
  return ansi;
}

std::string FromMarkedOrAnsi(std::string_view bytes) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kUtf16LeMark = "\xFF\xFE",
                             kUtf16BeMark = "\xFE\xFF";
  if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
    // Through UTF-16 and back, so that a damaged sequence reads as '?' as in the other encodings.
    return FromUtf16(ToUtf16(bytes.substr(kUtf8Mark.size())));
  }
  const bool little = bytes.substr(0, kUtf16LeMark.size()) == kUtf16LeMark;
  const bool big = bytes.substr(0, kUtf16BeMark.size()) == kUtf16BeMark;
  if (little || big) {
    bytes.remove_prefix(2);
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const unsigned first = static_cast<unsigned char>(bytes[i]);
      const unsigned second = static_cast<unsigned char>(bytes[i + 1]);
      units.push_back(static_cast<char16_t>(little ? first | second << 8 : first << 8 | second));
    }
    if (bytes.size() % 2 != 0) units.push_back(u'?');  // half a character at the end
    return FromUtf16(units);
  }
  return FromAnsi(bytes);
}

}  // namespace orvo::text
