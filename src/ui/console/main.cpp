#include "ui/console/console_main.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "text/text.h"

// The options are read as UTF-8, as on every platform. Windows hands main its arguments in the
// ANSI code page, which is not UTF-8 and cannot hold every name, so they are taken from the
// wide command line instead.
int main() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return 2;
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i)
    arguments.push_back(orvo::text::FromUtf16(reinterpret_cast<const char16_t*>(wide[i])));
  LocalFree(wide);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return orvo::console::RunConsole(count, argv.data());
}
#else
int main(int argc, char** argv) { return orvo::console::RunConsole(argc, argv); }
#endif
