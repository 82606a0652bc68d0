#pragma once
// The starting village's dialogue quests (the painter, the heavenly book, the jade pendant, the
// reading lessons) as one loop: every pass clicks whichever known answer shows, in a fixed
// order, and the task tracker when none did.

#include "runtime/slot.h"

namespace orvo::tasks::newchar {

enum class VillageDialoguesEnd {
  Left,       // the chain is done, or the operator said next or stopped at the pass tail
  EndScript,  // stopped at a pass head: the level-30 script ends here
};

// Chapter 5 of the level-30 script.
VillageDialoguesEnd VillageDialogues(runtime::Slot& s);

}  // namespace orvo::tasks::newchar
