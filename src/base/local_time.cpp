#include "base/local_time.h"

#include <ctime>
#include <mutex>

namespace orvo {

std::string FormatLocalDateTime(std::chrono::system_clock::time_point when) {
  // std::localtime hands out one shared buffer: workers of several slots may ask at once.
  static std::mutex buffer_lock;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  char text[32] = {};
  const std::lock_guard<std::mutex> lock(buffer_lock);
  if (const std::tm* local = std::localtime(&seconds))
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  return text;
}

}  // namespace orvo
