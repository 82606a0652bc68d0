#pragma once
// For the test of a dispatch table: every item of the drop-down's list has a row (a row with a
// null routine names an item that deliberately does nothing), and every row's text is an item of
// that list, so a misspelt row never hides behind the table's fallback. Rows for texts the
// operator types by hand are named in `typed`: those must be no item of the list (a text moved
// into the list then gets noticed), and every other row must be one.
//
//   TEST(KeyTaskTable, CoversEveryItemOfItsDropDown) {
//     testing::ExpectEveryItemDispatched("组合框2", tasks::combat::kKeyRows);
//   }

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "runtime/dispatch.h"

namespace orvo::testing {

void ExpectEveryItemDispatched(const std::string& control,
                               std::span<const runtime::DispatchRow> rows,
                               std::initializer_list<std::string_view> typed = {});

}  // namespace orvo::testing
