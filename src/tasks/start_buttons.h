#pragma once
// The start buttons of the main window: which task routine each one runs on the ticked rows,
// how it marks them, which thread list it fills and its pause per row. The application registers
// each as a click handler that runs runtime::RunStartButton.

#include <string_view>
#include <vector>

#include "runtime/start_buttons.h"

namespace orvo::tasks {

const std::vector<runtime::StartButton>& StartButtons();
// The start button with this control name, or nullptr.
const runtime::StartButton* FindStartButton(std::string_view control);

}  // namespace orvo::tasks
