#pragma once
// Whole-file reads and writes by a UTF-8 path. Paths are UTF-8 inside Orvo; on Windows they are
// opened through the wide file API, so Chinese file names ("账密.ini") work in any code page.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

namespace orvo::text {

// The file's bytes, or nullopt when it is missing or cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& path);

// What a read of at most some bytes gives: the bytes; or that there are more (read no further);
// or neither, when they cannot be read.
struct BoundedBytes {
  std::optional<std::string> bytes;
  bool too_large = false;
};
// The bytes of an open stream (standard input too), at most `limit` of them.
BoundedBytes ReadStreamBytes(std::FILE* stream, std::uint64_t limit);
// The file's bytes, at most `limit` of them: read so, a stream or device named by its path (which
// has no size to ask first) is refused as soon as it holds more.
BoundedBytes ReadFileBytes(const std::string& path, std::uint64_t limit);
// Creates or replaces the file with exactly `bytes`; false when it cannot be written.
bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);
// How long a replace waits: until the new bytes are on the disk (what the user keeps: settings,
// dictionaries), or only until they are complete (what is made again when lost: pictures).
enum class Durability { kOnDisk, kComplete };
// Replaces the file with exactly `bytes` through a temporary file in the same folder, renamed over
// it only once it is complete (and on the disk): the old file stays whole when anything fails (a
// full disk, a folder that cannot be written, the process killed). False when the file was not
// replaced.
bool ReplaceFileBytes(const std::string& path, const std::string& bytes,
                      Durability durability = Durability::kOnDisk);
// Adds `line` and a line end at the end of the file, making the file when it is missing. A last
// line left without its line end (as many editors save a file) is ended first, so that the new
// line never joins it. The file is replaced whole, so an append that fails leaves it as it was.
// False when the file cannot be read or written.
bool AppendLine(const std::string& path, const std::string& line);
// Whether anything (a file, a folder) exists at `path`, readable or not.
bool PathExists(const std::string& path);

}  // namespace orvo::text
