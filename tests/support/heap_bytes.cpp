/*
 * Adds up the busy blocks of all heaps of the process; a single heap that cannot be locked or
 * walked to its end makes the whole result -1, never a partial sum.
 */
#include "tests/support/heap_bytes.h"

#include <windows.h>

namespace ui {

namespace {

constexpr DWORD kMostHeaps = 256;

// Fixed storage, so that taking the measure allocates nothing itself.
HANDLE g_heaps[kMostHeaps];

std::int64_t BusyBytes(HANDLE heap)
{
    if (!HeapLock(heap))
        return -1;
    std::int64_t busy = 0;
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heap, &entry)) {
        if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
            busy += entry.cbData;
    }
    // HeapWalk returns FALSE both at the end and on an error; only the last error tells them
    // apart, so it is read before HeapUnlock can change it.
    const bool walked = GetLastError() == ERROR_NO_MORE_ITEMS;
    HeapUnlock(heap);
    return walked ? busy : -1;
}

}  // namespace

std::int64_t HeapBytesInUse()
{
    const DWORD count = GetProcessHeaps(kMostHeaps, g_heaps);
    if (count == 0 || count > kMostHeaps)
        return -1;
    std::int64_t total = 0;
    for (DWORD i = 0; i < count; ++i) {
        const std::int64_t busy = BusyBytes(g_heaps[i]);
        if (busy < 0)
            return -1;
        total += busy;
    }
    return total;
}

}  // namespace ui
