#pragma once
// Texts are UTF-8 inside Orvo. The system's ANSI code page appears only at the edges (account
// file, settings files, ANSI Win32 calls, COM strings), through the two conversions below.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::text {

// Cuts `text` at every occurrence of `separator`. Empty pieces between two separators stay; an
// empty piece after the last separator is dropped; an empty text gives no piece at all.
// Works on UTF-8, where a separator can never match inside a multi-byte character.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

// The ANSI code page used away from Windows (on Windows the system's own, CP_ACP, is used and
// this setting is ignored). Any iconv name; "GBK" by default.
void SetAnsiCodePage(std::string name);
std::string AnsiCodePage();
// Whether conversions to and from `name` are available (always true on Windows, where the
// setting is ignored).
bool CodePageExists(const std::string& name);

// Conversions between the ANSI code page and UTF-8. Bytes that do not convert are replaced by
// '?' so that a damaged file still loads.
std::string FromAnsi(std::string_view ansi);
std::string ToAnsi(std::string_view utf8);
// The text in the ANSI code page only when every character has its own bytes there (the bytes
// convert back to the same text); nullopt when any would be replaced or approximated.
std::optional<std::string> ToAnsiExactly(std::string_view utf8);

// The text of a file's bytes, as UTF-8: a file that starts with a UTF-8, UTF-16LE or UTF-16BE
// byte-order mark (as modern editors save it) is read in that encoding, without the mark; any
// other in the ANSI code page. Bytes that do not convert read as '?'.
std::string FromMarkedOrAnsi(std::string_view bytes);

// UTF-16 conversions for wide Win32 calls (every platform, so that they can be tested anywhere).
std::u16string ToUtf16(std::string_view utf8);
std::string FromUtf16(std::u16string_view utf16);

}  // namespace orvo::text
