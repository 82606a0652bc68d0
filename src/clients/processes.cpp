#include "clients/processes.h"

#include <algorithm>
#include <cctype>

namespace orvo::clients {

namespace {
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}
}  // namespace

std::optional<std::vector<platform::ProcessId>> ProcessIdsByName(platform::Desktop& desktop,
                                                                  const std::string& name) {
  const auto processes = desktop.Processes();
  if (!processes) return std::nullopt;
  std::vector<platform::ProcessId> found;
  for (const platform::ProcessEntry& p : *processes)
    if (EqualIgnoringCase(p.exe_name, name)) found.push_back(p.pid);
  return found;
}

int FindProcessesByName(platform::Desktop& desktop, const std::string& name,
                        runtime::SharedList<std::uint32_t>& list) {
  std::vector<std::uint32_t> found = ProcessIdsByName(desktop, name).value_or(
      std::vector<platform::ProcessId>());
  const int count = static_cast<int>(found.size());
  list.Replace(std::move(found));
  return count;
}

platform::ProcessId RunProgram(platform::Desktop& desktop, const std::string& path) {
  if (path.empty()) return 0;
  const std::size_t last = path.find_last_of('\\');
  const std::string folder = last == std::string::npos ? std::string() : path.substr(0, last + 1);
  return desktop.StartProgram(path, folder, /*shown=*/true).value_or(0);
}

platform::WindowHandle FindProcessWindow(platform::Desktop& desktop, platform::ProcessId pid) {
  for (const platform::WindowInfo& w : desktop.TopLevelWindows())
    if (w.pid == pid) return w.root_owner != 0 ? w.root_owner : w.handle;
  return 0;
}

}  // namespace orvo::clients
