#pragma once
// Inside the picture search: what a template prepares once per similarity so that the searches
// that follow only scan.

#include <map>
#include <memory>
#include <mutex>

namespace orvo::vision::detail {

struct TemplatePlans {
  std::mutex mutex;
};

}  // namespace orvo::vision::detail
