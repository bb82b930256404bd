#include "bench/sheet/process_memory.h"

#include <windows.h>
#include <psapi.h>

PrivateBytes ReadPrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters))
        return {};
    // Wine leaves PrivateUsage at zero; its PagefileUsage counts the same
    // bytes, as Windows's does for a process.
    const std::size_t now = counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
    return {now, counters.PeakPagefileUsage};
}
