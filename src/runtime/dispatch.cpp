#include "runtime/dispatch.h"

namespace orvo::runtime {

int Dispatch(Slot& s, const std::string& control, std::span<const DispatchRow> rows,
             SlotRoutine otherwise) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (s.Text(control) != rows[i].text) continue;
    if (rows[i].routine) rows[i].routine(s);
    return static_cast<int>(i);
  }
  if (otherwise) otherwise(s);
  return -1;
}

}  // namespace orvo::runtime
