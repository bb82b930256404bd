#include "tests/support/heap_bytes.h"

#include <windows.h>

#include <cstring>

namespace ui {

namespace {

constexpr DWORD kMostHeaps = 256;

// Fixed storage, so that taking the measure allocates nothing itself.
HANDLE g_heaps[kMostHeaps];

// Wine 10's heap serves small blocks of one size from groups of 31 that it
// takes from the heap as one block, and keeps a group whose blocks are all
// free for the next allocations of that size: how many it keeps depends on
// how many blocks of each size were in use at once at some point, not on
// what is held now. HeapWalk reports a group as one busy block, empty or not.
// On a 64-bit heap a group is 24 bytes (its list link, aligned to 16 bytes,
// then a mask with one bit for each free block, bit 31 marking a kept group)
// followed by its 31 blocks; all 31 bits set means that it holds nothing.
bool IsEmptyBlockGroup(const PROCESS_HEAP_ENTRY& entry)
{
    constexpr DWORD kGroupHeader = 24;
    constexpr DWORD kGroupBlocks = 31;
    constexpr DWORD kBlockAlignment = 16;
    constexpr std::uint32_t kAllFree = (1u << kGroupBlocks) - 1;
    if (sizeof(void*) != 8 || entry.cbData <= kGroupHeader || (entry.cbData - kGroupHeader) % kGroupBlocks != 0 ||
        (entry.cbData - kGroupHeader) / kGroupBlocks % kBlockAlignment != 0)
        return false;
    std::uint32_t freeBlocks = 0;
    std::memcpy(&freeBlocks, static_cast<const unsigned char*>(entry.lpData) + 16, sizeof freeBlocks);
    return (freeBlocks & kAllFree) == kAllFree;
}

std::int64_t BusyBytes(HANDLE heap)
{
    if (!HeapLock(heap))
        return -1;
    std::int64_t busy = 0;
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heap, &entry)) {
        if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0 && !IsEmptyBlockGroup(entry))
            busy += entry.cbData;
    }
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
