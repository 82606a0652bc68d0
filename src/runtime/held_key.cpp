#include "runtime/held_key.h"

#include "base/thread_control.h"

namespace orvo::runtime {

HeldKey::HeldKey(const Slot& s, Key key) : slot_(s), key_(key) {
  slot_.Down(key_);
}

HeldKey::~HeldKey() {
  // Also while a forced end unwinds the thread: the key-up is the one call it still makes.
  const ForcedEndPaused paused;
  slot_.Up(key_);
}

}  // namespace orvo::runtime
