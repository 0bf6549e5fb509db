#pragma once

namespace talverk::sys {

// What the system calls, on a thread of its own, for console event `event` (CTRL_C_EVENT and the
// others): TRUE when a ScopedSignalHandlers took it. For a close, log off or shut down event it
// returns only once that ScopedSignalHandlers has ended, since the process ends when it returns.
// The types are those of a HandlerRoutine, BOOL and DWORD.
int HandleConsoleEvent(unsigned long event);

// A manual-reset event (a HANDLE) that is set whenever a console event has been handled, so that a
// wait for input can end on it. Whoever waits resets it first.
void* ConsoleEventNotice();

}  // namespace talverk::sys
