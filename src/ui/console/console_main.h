#pragma once
// orvo-console: the application without a window, driven by an operator script.

namespace orvo::console {

int RunConsole(int argc, char** argv);

}  // namespace orvo::console
