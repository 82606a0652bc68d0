#include "plugin/win32/embedded_component.h"

#include <windows.h>

namespace orvo::plugin::win32 {

std::span<const std::byte> EmbeddedComponent() {
  HMODULE program = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(program, kEmbeddedComponentName, MAKEINTRESOURCEW(10) /*RCDATA*/);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(program, found);
  const DWORD size = SizeofResource(program, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes || size == 0) return {};
  return {static_cast<const std::byte*>(bytes), size};
}

}  // namespace orvo::plugin::win32
