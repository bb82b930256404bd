/*
 * Counts the process's open handles by copying the system-wide handle table into a growing buffer
 * and tallying the rows that carry the current process id.
 */
#include "tests/support/open_handles.h"

#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <vector>

namespace ui {

namespace {

constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
constexpr std::size_t kLargestTable = 256u << 20;

// One row of the system's handle table (SystemHandleInformation).
struct HandleRow {
    ULONG processId;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    PVOID object;
    ACCESS_MASK access;
};

struct HandleTable {
    ULONG count;
    HandleRow rows[1];
};

}  // namespace

int OpenHandles()
{
    std::vector<unsigned char> buffer(64u << 10);
    for (;;) {
        ULONG needed = 0;
        const NTSTATUS status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(),
                                                         static_cast<ULONG>(buffer.size()), &needed);
        // The table can grow between calls, so the buffer doubles from 64 KiB until it fits; at
        // 256 MiB, after twelve doublings, a mismatch falls through to the -1 below.
        if (status == kInfoLengthMismatch && buffer.size() < kLargestTable) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (status != 0)
            return -1;
        break;
    }
    const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
    // Limits the walk to the rows the buffer can hold, even if count claims more.
    const std::size_t fits = (buffer.size() - offsetof(HandleTable, rows)) / sizeof(HandleRow);
    const DWORD self = GetCurrentProcessId();
    int open = 0;
    for (ULONG i = 0; i < table->count && i < fits; ++i) {
        if (table->rows[i].processId == self)
            ++open;
    }
    return open;
}

}  // namespace ui
