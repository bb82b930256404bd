// One line in the debugger output for each thing that failed, for whoever
// watches it (a debugger, or a monitor such as DebugView): no log file, no
// setting.
#pragma once
#include <windows.h>

// Writes "Fax sheet: could not <what>: error <code>: <system text>" as one
// line. `what` names the value or file; `error` is the system's error code.
void TraceFailure(const wchar_t* what, DWORD error);
