#pragma once

#include <span>

namespace talverk::sys {

// The signals held during a transfer on this platform: those that would end the program, and the
// stop signal where there is one.
std::span<const int> HeldSignalNumbers();

// The signal that asks the program to stop for now (Ctrl+Z); 0 where there is none.
int StopSignal();

}  // namespace talverk::sys
