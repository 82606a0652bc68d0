#pragma once
// The component's library as carried inside the program: the vendor's dm.dll, embedded unchanged
// as an RCDATA resource named ORVO_DM_DLL when the build is given its path (ORVO_DM_DLL). A build
// without it carries nothing, and Orvo's own engine is the way to run it on a machine without
// the component.

#include <cstddef>
#include <span>

namespace orvo::plugin::win32 {

// The resource's name, shared with the resource script the build generates.
inline constexpr const wchar_t* kEmbeddedComponentName = L"ORVO_DM_DLL";

// The carried bytes, or an empty span when this program carries none.
std::span<const std::byte> EmbeddedComponent();

}  // namespace orvo::plugin::win32
