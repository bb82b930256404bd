// The kernel handles a process holds, for tests that look for leaks.
#pragma once

namespace ui {

// The number of handles (files, events, threads, registry keys, ...) open in
// this process, read from the system's handle table; -1 when it cannot be
// read. Wine 8's GetProcessHandleCount answers 0, so it cannot serve.
int OpenHandles();

}  // namespace ui
