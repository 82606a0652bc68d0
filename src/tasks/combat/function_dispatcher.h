#pragma once
// The function dispatcher (button 开始执行): runs the field function chosen in 组合框1, framed
// by status texts.

#include "runtime/slot.h"

namespace orvo::tasks::combat {

// "运行中", then the function of 组合框1's text and its closing text (a text in no row: nothing
// more).
void RunSelectedFunction(runtime::Slot& s);

}  // namespace orvo::tasks::combat
