#pragma once
// The commands of operator scripts, as a table: a new command is one more entry (its name, what
// its arguments must be, and what it does).

#include <vector>

#include "ui/console/script.h"

namespace orvo::console {

const std::vector<CommandSpec>& CommandTable();

// Adds a command to the table (front ends with extra parts, such as a simulated desktop, add
// theirs before a script is read).
void AddCommand(CommandSpec spec);

}  // namespace orvo::console
