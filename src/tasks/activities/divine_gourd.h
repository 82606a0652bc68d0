#pragma once
// Activating the divine gourd (执行, "激活神兵葫芦_需要兄弟团币和功勋值"): buying 玄兵灵 in the
// family shop until the bought pack shows on screen.

#include "runtime/slot.h"

namespace orvo::tasks::activities {

// Opens the family panel (O) and, pass after pass, its shop, scrolls to 玄兵灵6000 and buys 600;
// ends when "兵玄灵包" shows or when a pass starts on a stopped slot.
void ActivateDivineGourd(runtime::Slot& s);

}  // namespace orvo::tasks::activities
