#include "support/dispatch_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/controls.h"

namespace orvo::testing {

void ExpectEveryItemDispatched(const std::string& control,
                               std::span<const runtime::DispatchRow> rows,
                               std::initializer_list<std::string_view> typed) {
  const auto& controls = ui::MainWindowControls();
  const auto spec = std::find_if(controls.begin(), controls.end(),
                                 [&](const ui::ControlSpec& c) { return c.name == control; });
  ASSERT_NE(spec, controls.end()) << control << " is no control of the main window";
  ASSERT_EQ(spec->kind, ui::ControlKind::DropDown) << control << " is no drop-down";
  for (const std::string& item : spec->items) {
    const bool has_row = std::any_of(rows.begin(), rows.end(),
                                     [&](const runtime::DispatchRow& row) { return row.text == item; });
    EXPECT_TRUE(has_row) << control << ": the item \"" << item << "\" has no row";
  }
  for (const runtime::DispatchRow& row : rows) {
    const bool is_item = std::find(spec->items.begin(), spec->items.end(), row.text) != spec->items.end();
    const bool is_typed = std::find(typed.begin(), typed.end(), row.text) != typed.end();
    if (is_typed) {
      EXPECT_FALSE(is_item) << control << ": the row \"" << row.text
                            << "\" is an item of the list, not typed by hand";
    } else {
      EXPECT_TRUE(is_item) << control << ": the row \"" << row.text << "\" is no item of the list";
    }
  }
  for (const std::string_view text : typed) {
    const bool has_row = std::any_of(rows.begin(), rows.end(),
                                     [&](const runtime::DispatchRow& row) { return row.text == text; });
    EXPECT_TRUE(has_row) << control << ": the typed text \"" << text << "\" has no row";
  }
}

}  // namespace orvo::testing
