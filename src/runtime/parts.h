#pragma once
// The parts of the process that routines working for the slots act on: the main window's model
// (drop-down texts, check boxes, ticks, status cells), the per-slot tables, the front end's
// services and the desktop. The front ends make one set; everything below the application
// reaches it by parameter or through the slot script object (slot.h), never through a global.

#include "platform/desktop.h"
#include "runtime/host.h"
#include "runtime/slot_tables.h"
#include "ui/form.h"

namespace orvo::runtime {

struct Parts {
  ui::Form& form;
  SlotTables& tables;
  Host& host;
  platform::Desktop& desktop;
};

}  // namespace orvo::runtime
