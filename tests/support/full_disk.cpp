#include "support/full_disk.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace orvo::testing {

std::optional<bool> WriteOnAFullDisk(std::uint64_t file_limit,
                                     const std::function<bool()>& write) {
#ifdef _WIN32
  (void)file_limit;
  (void)write;
  return std::nullopt;
#else
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    // A write past the limit then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{file_limit, file_limit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    _exit(write() ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
    return std::nullopt;
  return WEXITSTATUS(status) == 1;
#endif
}

}  // namespace orvo::testing
