#include "app/context.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace orvo::app {

namespace {
std::atomic<Context*> installed{nullptr};
}

void InstallContext(Context* context) { installed.store(context, std::memory_order_release); }

Context& Ctx() {
  Context* context = installed.load(std::memory_order_acquire);
  if (context == nullptr) {
    std::fputs("orvo: no context installed\n", stderr);
    std::abort();
  }
  return *context;
}

}  // namespace orvo::app
