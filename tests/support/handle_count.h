// The kernel handles a process holds, for tests that look for leaks.
#pragma once

namespace ui {

// The number of open kernel handles (files, events, threads, keys, ...) of this
// process, or -1 when the system cannot tell. Wine's GetProcessHandleCount
// answers 0, so this reads the system's handle table and counts the entries
// this process owns.
int OpenHandles();

}  // namespace ui
