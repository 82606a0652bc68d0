#pragma once
// Wall-clock date and time as the operator reads it in a status cell.

#include <chrono>
#include <string>

namespace orvo {

// The time point in the machine's local time zone, as "2026-12-14 20:05:31".
std::string FormatLocalDateTime(std::chrono::system_clock::time_point when);

}  // namespace orvo
