#pragma once
// Pictures of a run for the operator: the whole screen and every game window's client area, as
// PNG files <folder>/<name>-screen.png and <folder>/<name>-client<k>.png, k counting the game
// client processes in snapshot order from 1 (the k-th client serves slot k).

#include <string>
#include <vector>

#include "platform/desktop.h"

namespace orvo::console {

// Makes the folder for the pictures; returns what went wrong, empty when it is there.
std::string MakeSnapshotFolder(const std::string& folder);

struct SnapshotFiles {
  std::vector<std::string> written;  // paths (UTF-8)
  std::vector<std::string> failed;   // paths of pictures taken but not written
};

// Writes the files. Makes the folder when it is missing. A window that cannot be captured (a
// client without a window yet) is no failure; a picture that cannot be written is.
SnapshotFiles WriteSnapshots(platform::Desktop& desktop, const std::string& folder,
                             const std::string& name);

// The window of a game client process as the one-click login takes it: the root owner of the
// first top-level window of the process; 0 when it has none.
platform::WindowHandle ClientWindow(platform::Desktop& desktop, platform::ProcessId pid);

// The game client processes (`zhengtu.dat`), in snapshot order.
std::vector<platform::ProcessId> ClientProcesses(platform::Desktop& desktop);

}  // namespace orvo::console
