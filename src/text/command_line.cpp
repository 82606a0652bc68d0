#include "text/command_line.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "text/text.h"
#endif

namespace orvo::text {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
  int count = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
      arguments.push_back(FromUtf16(reinterpret_cast<const char16_t*>(wide[i])));
    LocalFree(wide);
    return arguments;
  }
  // Without the wide command line, main's own in the code page's reading.
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(FromAnsi(argv[i]));
  return arguments;
#else
  return std::vector<std::string>(argv, argv + argc);
#endif
}

}  // namespace orvo::text
