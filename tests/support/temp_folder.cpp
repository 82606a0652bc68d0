#include "support/temp_folder.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "app/file_io.h"
#include "app/host.h"

namespace orvo::testing {

namespace {
std::filesystem::path FromUtf8(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}
std::string ToUtf8(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}
}  // namespace

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate =
        base / ("orvo-test-" + std::to_string(random()) + "-" + std::to_string(++counter));
    if (std::filesystem::create_directory(candidate)) {
      path_ = ToUtf8(candidate);
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(FromUtf8(path_), ignored);
}

std::string TempFolder::File(const std::string& name) const { return app::JoinPath(path_, name); }

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  if (!app::WriteFileBytes(File(name), bytes)) throw std::runtime_error("cannot write " + name);
}

std::optional<std::string> TempFolder::Read(const std::string& name) const {
  return app::ReadFileBytes(File(name));
}

bool TempFolder::Exists(const std::string& name) const {
  return std::filesystem::exists(FromUtf8(File(name)));
}

}  // namespace orvo::testing
