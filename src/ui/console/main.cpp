#include <string>
#include <vector>

#include "text/command_line.h"
#include "ui/console/console_main.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments = orvo::text::Utf8Arguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return orvo::console::RunConsole(static_cast<int>(arguments.size()), pointers.data());
}
