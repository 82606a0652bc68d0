#include "ui/console/console_main.h"

int main(int argc, char** argv) { return orvo::console::RunConsole(argc, argv); }
