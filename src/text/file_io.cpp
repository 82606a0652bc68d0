#include "text/file_io.h"

#include <cstdio>
#include <memory>

#ifdef _WIN32
#include <windows.h>

#include "text/text.h"
#else
#include <sys/stat.h>
#endif

namespace orvo::text {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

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

bool IsFolder(const std::string& path) {
#ifdef _WIN32
  const std::u16string wide_path = ToUtf16(path);
  const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(wide_path.c_str()));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
#endif
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path) {
  if (path.empty() || IsFolder(path)) return std::nullopt;
  File file = Open(path, "rb");
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, n);
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  File file = Open(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace orvo::text
