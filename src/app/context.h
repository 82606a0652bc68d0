#pragma once
// The process's parts as the routines of the game scripts reach them. The scripts are plain
// routines of a slot number (ClickAt(slot, x, y)), so the parts they act on are found here: the
// entry routine installs one context before any handler runs; tests install their own.

#include "app/host.h"
#include "app/slot_tables.h"
#include "platform/desktop.h"
#include "ui/form.h"

namespace orvo::app {

struct Context {
  ui::Form& form;
  SlotTables& tables;
  Host& host;
  platform::Desktop& desktop;
};

void InstallContext(Context* context);
// The installed context; calling it with none installed is a programming error.
Context& Ctx();

}  // namespace orvo::app
