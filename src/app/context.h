#pragma once
// The process's parts, installed once by the front end's Application before any handler runs
// (tests install their own). Only the application's wiring reads it; the layers below take the
// parts by parameter (runtime/parts.h).

#include "runtime/parts.h"

namespace orvo::app {

using Context = runtime::Parts;

void InstallContext(Context* context);
// The installed context; calling it with none installed is a programming error.
Context& Ctx();

}  // namespace orvo::app
