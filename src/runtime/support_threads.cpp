#include "runtime/support_threads.h"

namespace orvo::runtime {

bool SupportThreads::Running(int slot, std::string_view kind) const {
  base::MutexLock lock(mutex_);
  const auto it = running_.find({slot, std::string(kind)});
  return it != running_.end() && it->second && !it->second->finished();
}

}  // namespace orvo::runtime
