#include "tests/support/handle_count.h"

#include <windows.h>
#include <winternl.h>

#include <vector>

namespace ui {

namespace {

constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

struct HandleEntry {
    ULONG ownerProcessId;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    PVOID object;
    ACCESS_MASK access;
};

}  // namespace

int OpenHandles()
{
    std::vector<BYTE> table(1 << 16);
    NTSTATUS status;
    ULONG needed = 0;
    while ((status = NtQuerySystemInformation(kSystemHandleInformation, table.data(),
                                              static_cast<ULONG>(table.size()), &needed)) == kInfoLengthMismatch)
        table.resize(table.size() * 2);
    if (status != 0)
        return -1;
    const ULONG count = *reinterpret_cast<const ULONG*>(table.data());
    const std::size_t entriesAt = sizeof(ULONG_PTR);
    if (entriesAt + static_cast<std::size_t>(count) * sizeof(HandleEntry) > table.size())
        return -1;
    const auto* entries = reinterpret_cast<const HandleEntry*>(table.data() + entriesAt);
    int own = 0;
    for (ULONG i = 0; i < count; ++i)
        own += entries[i].ownerProcessId == GetCurrentProcessId() ? 1 : 0;
    return own;
}

}  // namespace ui
