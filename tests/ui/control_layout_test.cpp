// The window's layout as the operator reads it.

#include <gtest/gtest.h>

#include "ui/controls.h"

namespace orvo::ui {
namespace {

bool Overlap(const ControlSpec& a, const ControlSpec& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

// A caption half under a button tells the operator nothing ("全选" beside 反选, say).
TEST(ControlLayout, NoControlCoversTheCaptionOfALabel) {
  for (const ControlSpec& label : MainWindowControls()) {
    if (label.kind != ControlKind::Label || label.caption.empty()) continue;
    for (const ControlSpec& other : MainWindowControls()) {
      if (&other == &label || other.page != label.page) continue;
      EXPECT_FALSE(Overlap(label, other)) << label.name << " \"" << label.caption << "\" under "
                                          << other.name;
    }
  }
}

}  // namespace
}  // namespace orvo::ui
