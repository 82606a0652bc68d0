#include "support/temp_folder.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "text/file_io.h"
#include "runtime/host.h"
#include "text/utf8_path.h"

namespace orvo::testing {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate =
        base / ("orvo-test-" + std::to_string(random()) + "-" + std::to_string(++counter));
    if (std::filesystem::create_directory(candidate)) {
      path_ = text::Utf8FromPath(candidate);
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(text::PathFromUtf8(path_), ignored);
}

std::string TempFolder::File(const std::string& name) const { return runtime::JoinPath(path_, name); }

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  if (!text::WriteFileBytes(File(name), bytes)) throw std::runtime_error("cannot write " + name);
}

std::optional<std::string> TempFolder::Read(const std::string& name) const {
  return text::ReadFileBytes(File(name));
}

bool TempFolder::Exists(const std::string& name) const {
  return std::filesystem::exists(text::PathFromUtf8(File(name)));
}

}  // namespace orvo::testing
