#pragma once
// Finding and starting client processes and their windows, over the desktop.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "runtime/slot_tables.h"

namespace orvo::clients {

inline constexpr const char* kClientImage = "zhengtu.dat";

// Empties `list`, then appends in snapshot order the ID of every process whose executable name
// equals `name` (letter case ignored). Returns how many it found; when no snapshot can be taken
// the list stays empty.
int FindProcessesByName(platform::Desktop& desktop, const std::string& name,
                        runtime::SharedList<std::uint32_t>& list);

// The IDs of the running processes whose executable name equals `name` (letter case ignored), in
// snapshot order; nullopt when no snapshot can be taken.
std::optional<std::vector<platform::ProcessId>> ProcessIdsByName(platform::Desktop& desktop,
                                                                  const std::string& name);

// Starts the program file with its own folder (the path up to and including its last
// backslash) as working folder and a shown window; never through a shell, so a path with
// spaces or shell characters is just a path. Returns the process ID, 0 when nothing started.
platform::ProcessId RunProgram(platform::Desktop& desktop, const std::string& path);

// The root owner of the first top-level window of the process, in enumeration order; 0 when
// the process has no window.
platform::WindowHandle FindProcessWindow(platform::Desktop& desktop, platform::ProcessId pid);

}  // namespace orvo::clients
