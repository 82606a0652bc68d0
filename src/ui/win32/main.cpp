// orvo.exe: the Windows front end.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/win32/wide.h"
#include "ui/win32/front_end.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; argv && i < count; ++i) args.push_back(orvo::platform::win32::Narrow(argv[i]));
  if (argv) LocalFree(argv);
  return orvo::ui::win32::RunFrontEnd(instance, args);
}
