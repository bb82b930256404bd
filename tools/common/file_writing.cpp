/*
 * Creates or truncates a file and writes one buffer to it in a single call, counting a short write
 * as failure.
 */
#include "tools/common/file_writing.h"

#include <windows.h>

bool WriteFileBytes(const std::wstring& path, const void* data, std::size_t size)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    // An empty buffer needs no write.
    const bool ok = size == 0 || (WriteFile(file, data, static_cast<DWORD>(size), &done, nullptr) && done == size);
    CloseHandle(file);
    return ok;
}
