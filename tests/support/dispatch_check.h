#pragma once
// For the test of a dispatch table: every item of the drop-down's list has a row (a row with a
// null routine names an item that deliberately does nothing), and every row's text is an item of
// that list, so a misspelt row never hides behind the table's fallback.
//
//   TEST(KeyTaskTable, CoversEveryItemOfItsDropDown) {
//     testing::ExpectEveryItemDispatched("组合框2", tasks::combat::kKeyRows);
//   }

#include <span>
#include <string>

#include "runtime/dispatch.h"

namespace orvo::testing {

void ExpectEveryItemDispatched(const std::string& control,
                               std::span<const runtime::DispatchRow> rows);

}  // namespace orvo::testing
