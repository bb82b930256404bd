/*
 * Serialises saves with a named mutex: TakeSaveLock creates or opens it and waits, and a handle it
 * returns must go to ReleaseSaveLock on the same thread, since a mutex belongs to the thread that
 * took it.
 */
#include "faxsheet/core/save_lock.h"

#include "faxsheet/base/failure_trace.h"
#include "faxsheet/base/model_prefix.h"

#include <cwchar>

HANDLE TakeSaveLock(const wchar_t* modelPrefix)
{
    wchar_t name[kModelPrefixUnits + 32];
    _snwprintf(name, sizeof name / sizeof name[0], L"Local\\%lsREC.SaveLock", modelPrefix);
    name[sizeof name / sizeof name[0] - 1] = 0;

    wchar_t what[sizeof name / sizeof name[0] + 64];
    HANDLE lock = CreateMutexW(nullptr, FALSE, name);
    if (lock == nullptr) {
        // Read before the formatting and the trace, which could change the thread's last error.
        const DWORD error = GetLastError();
        _snwprintf(what, sizeof what / sizeof what[0], L"open the save lock %ls", name);
        what[sizeof what / sizeof what[0] - 1] = 0;
        TraceFailure(what, error);
        return nullptr;
    }
    const DWORD waited = WaitForSingleObject(lock, kSaveLockWaitMilliseconds);
    // WAIT_ABANDONED also gives ownership, so the caller releases it like a normal lock.
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
        return lock;
    const DWORD error = waited == WAIT_TIMEOUT ? ERROR_TIMEOUT : GetLastError();
    // The wait gained no ownership, so the handle is closed without ReleaseMutex.
    CloseHandle(lock);
    _snwprintf(what, sizeof what / sizeof what[0], L"take the save lock %ls, another save holds it", name);
    what[sizeof what / sizeof what[0] - 1] = 0;
    TraceFailure(what, error);
    return nullptr;
}

void ReleaseSaveLock(HANDLE lock)
{
    if (lock == nullptr)
        return;
    ReleaseMutex(lock);
    CloseHandle(lock);
}
