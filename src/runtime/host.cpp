#include "runtime/host.h"

namespace orvo::runtime {

std::string JoinPath(const std::string& folder, const std::string& name) {
#ifdef _WIN32
  constexpr char kSeparator = '\\';
#else
  constexpr char kSeparator = '/';
#endif
  if (folder.empty()) return name;
  if (folder.back() == kSeparator || folder.back() == '/') return folder + name;
  return folder + kSeparator + name;
}

}  // namespace orvo::runtime
