// orvo.exe: the Windows front end.
#include <windows.h>

#include <string>
#include <vector>

#include "text/command_line.h"
#include "ui/win32/front_end.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  std::vector<std::string> args = orvo::text::Utf8Arguments(0, nullptr);
  if (!args.empty()) args.erase(args.begin());  // the program's name
  return orvo::ui::win32::RunFrontEnd(instance, args);
}
