// Saves of one model's results by one user take turns, across every process
// of the session that shows the sheet: two programs pressing OK at the same
// moment must not mix one save's count with the other's recipient file.
#pragma once
#include <windows.h>

// How long a save waits for another one to finish before it gives up.
constexpr DWORD kSaveLockWaitMilliseconds = 5000;

// Waits for the session-wide lock "Local\<prefix>REC.SaveLock" and returns it
// held, or returns null (with a line in the debugger output) when it cannot be
// made or another save keeps it past the wait. A lock left behind by a process
// that ended while holding it is taken over.
HANDLE TakeSaveLock(const wchar_t* modelPrefix);

// Lets the next save go; null is ignored.
void ReleaseSaveLock(HANDLE lock);
