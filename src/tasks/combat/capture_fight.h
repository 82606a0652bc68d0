#pragma once
// The fighting steps of the capture-point task: one pass of capturing the totem, and attacking
// the general. Both come in two variants, chosen by the check box 选择框4 ("无限原地": revive in
// place) at every call.

#include "runtime/slot.h"

namespace orvo::tasks::combat {

// What one capture worker remembers between its passes: whether its first pass has started the
// slot's support threads (the revive loop and the invincibility loop). False when it starts.
struct CaptureWorker {
  bool support_started = false;
};

// One pass of the totem capture. The worker's first call starts its two support threads and
// writes "开始永久启动无敌线程". Returns once the capturing image shows, when the slot is
// stopped, and in the plain variant also when the invincibility skill is not ready or the
// account has died.
void CaptureTotem(runtime::Slot& s, CaptureWorker& worker);

// Attacks the general with 2, 1 and A. Casts the invincibility skills in place first, which
// lasts until the slot is stopped.
void HitGeneral(runtime::Slot& s);

}  // namespace orvo::tasks::combat
