// The number of handles this process holds, for leak checks.
//
// GetProcessHandleCount answers 0 under Wine whatever is open; the system's
// handle table (NtQuerySystemInformation, SystemHandleInformation) has the
// real entries on Windows and in Wine alike.
#pragma once

namespace ui {

// Handles of this process in the system's handle table; -1 when it cannot be read.
int OpenHandleCount();

}  // namespace ui
