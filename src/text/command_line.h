#pragma once
// A program's arguments in UTF-8, as Orvo's texts are, whatever the platform's code page.

#include <string>
#include <vector>

namespace orvo::text {

// The arguments, the program's name first. On Windows they are read from the wide command line:
// main's own are in the ANSI code page, which is not UTF-8 and cannot hold every name. Elsewhere
// they are main's, which are UTF-8 already.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace orvo::text
