#pragma once
// A write that the disk cuts short: the call runs in a child process whose files may not grow
// past a limit, as on a full disk, so the write stops part-way through and fails.

#include <cstdint>
#include <functional>
#include <optional>

namespace orvo::testing {

// What `write` returned in the child; nullopt where processes cannot be limited so (Windows) or
// the child did not end normally.
std::optional<bool> WriteOnAFullDisk(std::uint64_t file_limit,
                                     const std::function<bool()>& write);

}  // namespace orvo::testing
