// The account file on any bytes, as 按钮_输入账号 reads it: the encoding by its byte-order mark
// (or the ANSI code page), the lines, each line's fields and its roster row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "roster/account_file.h"
#include "text/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = roster::AccountFileText(bytes);
  const std::vector<std::string> lines = roster::AccountLines(text);
  int number = 0;
  for (const std::string& line : lines) {
    if (line.empty() || line.find('\n') != std::string::npos) std::abort();
    const std::vector<std::string> fields = text::Split(line, "=");
    if (fields.size() < 2) continue;  // the malformed-file message; the file is not read on
    ++number;
    const auto cells = roster::RosterCells(number, fields, number % 2 == 0);
    if (cells[2] == fields[1] && fields[1] != roster::kPasswordMask && fields[1] != roster::kMaskText)
      std::abort();  // a password in clear in the roster
  }
  return 0;
}
