/*
 * Counts this process's handles by copying the system-wide handle table into a buffer and matching
 * each entry's owner with the current process id. The buffer grows until the table fits or eight
 * attempts are used up.
 */
#include "tests/support/handle_count.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ui {
namespace {

constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);

struct HandleEntry {
    ULONG ownerProcessId;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    PVOID object;
    ACCESS_MASK access;
};

struct HandleTable {
    ULONG count;
    HandleEntry entries[1];
};

}  // namespace

int OpenHandleCount()
{
    std::vector<BYTE> buffer(256 * 1024);
    NTSTATUS status = kInfoLengthMismatch;
    for (int attempt = 0; attempt < 8 && status == kInfoLengthMismatch; ++attempt) {
        ULONG needed = 0;
        status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                                          &needed);
        // The table can grow between two calls, hence the spare 4096 bytes: if 1,000,000 are
        // needed, 262,144 becomes 1,004,096 rather than the doubled 524,288.
        if (status == kInfoLengthMismatch)
            buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed + 4096));
    }
    if (status != 0)
        return -1;
    const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
    // Bounds the loop by what the buffer can hold, whatever count says.
    const std::size_t room = (buffer.size() - offsetof(HandleTable, entries)) / sizeof(HandleEntry);
    const DWORD self = GetCurrentProcessId();
    int count = 0;
    for (ULONG i = 0; i < table->count && i < room; ++i)
        count += table->entries[i].ownerProcessId == self ? 1 : 0;
    return count;
}

}  // namespace ui
