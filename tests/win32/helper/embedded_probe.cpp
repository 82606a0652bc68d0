// Writes the component library this program carries (embedded by the build, as orvo.exe carries
// dm.dll) to the file named by its argument; exits 1 when it carries none.
#include <cstdio>

#include "plugin/win32/embedded_component.h"

int main(int argc, char** argv) {
  const auto carried = orvo::plugin::win32::EmbeddedComponent();
  if (argc < 2 || carried.empty()) return 1;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 2;
  const bool written = std::fwrite(carried.data(), 1, carried.size(), out) == carried.size();
  std::fclose(out);
  return written ? 0 : 3;
}
