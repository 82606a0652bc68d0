#include "text/file_io.h"

#include <atomic>
#include <cstdio>
#include <limits>
#include <memory>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "text/text.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvo::text {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

unsigned long ProcessNumber() {
#ifdef _WIN32
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(getpid());
#endif
}

// Opens by a UTF-8 path: the wide C runtime call on Windows (any code page), bytes elsewhere.
File Open(const std::string& path, const char* mode) {
#ifdef _WIN32
  const std::u16string wide_path = ToUtf16(path);
  const std::u16string wide_mode = ToUtf16(mode);
  return File(_wfopen(reinterpret_cast<const wchar_t*>(wide_path.c_str()),
                      reinterpret_cast<const wchar_t*>(wide_mode.c_str())));
#else
  return File(std::fopen(path.c_str(), mode));
#endif
}

#ifdef _WIN32
const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
#endif

bool IsFolder(const std::string& path) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(Wide(ToUtf16(path)));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
#endif
}

// Writes and flushes, and with kOnDisk puts on the disk; closes the file either way.
bool WriteWholly(File file, const std::string& bytes, Durability durability) {
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                 std::fflush(file.get()) == 0;
  if (durability == Durability::kOnDisk) {
#ifdef _WIN32
    written = written && _commit(_fileno(file.get())) == 0;
#else
    written = written && fsync(fileno(file.get())) == 0;
#endif
  }
  return std::fclose(file.release()) == 0 && written;
}

bool RenameOver(const std::string& from, const std::string& to, Durability durability) {
#ifdef _WIN32
  const DWORD through = durability == Durability::kOnDisk ? MOVEFILE_WRITE_THROUGH : 0;
  return MoveFileExW(Wide(ToUtf16(from)), Wide(ToUtf16(to)),
                     MOVEFILE_REPLACE_EXISTING | through) != 0;
#else
  (void)durability;
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

void RemoveFile(const std::string& path) {
#ifdef _WIN32
  DeleteFileW(Wide(ToUtf16(path)));
#else
  std::remove(path.c_str());
#endif
}

}  // namespace

BoundedBytes ReadStreamBytes(std::FILE* stream, std::uint64_t limit) {
  std::string bytes;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
    bytes.append(buffer, n);
    if (bytes.size() > limit) return {std::nullopt, true};
  }
  if (std::ferror(stream)) return {};
  return {std::move(bytes), false};
}

BoundedBytes ReadFileBytes(const std::string& path, std::uint64_t limit) {
  if (path.empty() || IsFolder(path)) return {};
  File file = Open(path, "rb");
  if (!file) return {};
  return ReadStreamBytes(file.get(), limit);
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  return ReadFileBytes(path, std::numeric_limits<std::uint64_t>::max()).bytes;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  return WriteFileBytes(
      path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  File file = Open(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  return std::fclose(file.release()) == 0 && written;
}

bool ReplaceFileBytes(const std::string& path, const std::string& bytes, Durability durability) {
  if (path.empty() || IsFolder(path)) return false;
  // Beside the file, so that the rename stays within one folder (and one disk). The name is the
  // writer's own: two programs (or threads) replacing one file must not write into one
  // temporary file, nor rename it away from each other.
  static std::atomic<unsigned> replaces{0};
  const std::string temporary = path + "." + std::to_string(ProcessNumber()) + "." +
                                std::to_string(replaces.fetch_add(1)) + ".tmp";
  File file = Open(temporary, "wb");
  if (!file) return false;
  if (WriteWholly(std::move(file), bytes, durability) && RenameOver(temporary, path, durability))
    return true;
  RemoveFile(temporary);
  return false;
}

bool AppendLine(const std::string& path, const std::string& line) {
  if (path.empty() || IsFolder(path)) return false;
  std::string bytes;
  if (PathExists(path)) {
    std::optional<std::string> existing = ReadFileBytes(path);
    if (!existing) return false;
    bytes = std::move(*existing);
  }
  if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') bytes += '\n';
  bytes += line;
  bytes += '\n';
  return ReplaceFileBytes(path, bytes);
}

bool PathExists(const std::string& path) {
  if (path.empty()) return false;
#ifdef _WIN32
  return GetFileAttributesW(Wide(ToUtf16(path))) != INVALID_FILE_ATTRIBUTES;
#else
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
#endif
}

}  // namespace orvo::text
