/*
 * Moves bytes between zero-filled heap blocks and the registry or disk. Each reader allocates its
 * block and hands it to the caller, who then owns it. ReadRegistryValue and ReadWholeFile answer a
 * failed read with zeros, while ReadBitmapFile answers with null, because its block must have
 * passed PrepareBitmapBlock. File work goes through FileHandle, which closes on every return path,
 * and the functions share no state.
 */
#include "faxsheet/base/settings_store.h"

#include "faxsheet/base/bitmap_header.h"
#include "faxsheet/base/heap_block.h"
#include "faxsheet/base/host_contract.h"

#include <shlobj.h>

#include <cstring>
#include <cwchar>

namespace {

// A picture for a cover sheet is far smaller; anything larger is refused unread.
constexpr LONGLONG kMaxBitmapFileBytes = 256LL * 1024 * 1024;
constexpr LONGLONG kMaxWholeFileBytes = 0x7FFFFFFF;

// Owns one file handle and closes it at the end of the scope, so early returns need no clean-up
// for it. Copying is deleted because two owners would close the same handle twice.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle()
    {
        if (valid())
            CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null; close() stores the same
    // value so that the destructor does not close again.
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    void close()
    {
        if (valid())
            CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

HANDLE OpenForReading(const wchar_t* path)
{
    // Share mode 0 keeps other readers and writers out until this handle closes, so the size asked
    // for and the bytes read belong together.
    return CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool ReadExactly(HANDLE file, void* into, DWORD bytes)
{
    DWORD read = 0;
    // ReadFile also succeeds with fewer bytes at the end of a file, so the count is checked too.
    return ReadFile(file, into, bytes, &read, nullptr) && read == bytes;
}

bool WriteExactly(HANDLE file, const void* from, std::size_t bytes)
{
    const auto* at = static_cast<const BYTE*>(from);
    while (bytes > 0) {
        // WriteFile takes a 32-bit count, so a larger size goes in pieces of 1 GiB: 2.5 GiB is
        // written as 1, 1 and 0.5.
        const DWORD chunk = bytes > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes);
        DWORD written = 0;
        if (!WriteFile(file, at, chunk, &written, nullptr) || written != chunk)
            return false;
        at += chunk;
        bytes -= chunk;
    }
    return true;
}

} // namespace

void* ReadRegistryValue(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, std::size_t size)
{
    void* block = AllocateZeroed(size);
    if (block == nullptr)
        return nullptr;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return block;
    DWORD bytes = static_cast<DWORD>(size);
    // `bytes` goes in as the room in the block; a longer value fails and may leave undefined
    // contents there, hence the clearing below.
    const LONG result = RegQueryValueExW(key, valueName, nullptr, nullptr, static_cast<BYTE*>(block), &bytes);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        ZeroMemory(block, size);  // missing, or stored longer than asked
    return block;
}

bool WriteRegistryValue(HKEY root, const wchar_t* keyPath, const wchar_t* valueName,
                        const void* data, std::size_t size)
{
    HKEY key = nullptr;
    const LONG opened = RegCreateKeyExW(root, keyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (opened != ERROR_SUCCESS) {
        // The registry functions return their error instead of setting the last error, so it is
        // passed on here.
        SetLastError(static_cast<DWORD>(opened));
        return false;
    }
    const LONG result = RegSetValueExW(key, valueName, 0, REG_BINARY, static_cast<const BYTE*>(data),
                                       static_cast<DWORD>(size));
    RegCloseKey(key);
    SetLastError(static_cast<DWORD>(result));
    return result == ERROR_SUCCESS;
}

bool GetDataFolder(wchar_t* path)
{
    path[0] = 0;
    wchar_t localAppData[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, localAppData)) ||
        localAppData[0] == 0)
        return false;
    wchar_t folder[kDataFolderUnits];
    if (_snwprintf(folder, kDataFolderUnits, L"%ls\\" FAX_DATA_FOLDER, localAppData) < 0)
        return false;
    folder[kDataFolderUnits - 1] = 0;
    CreateDirectoryW(folder, nullptr);
    if (_snwprintf(path, kDataFolderUnits, L"%ls\\", folder) < 0) {
        path[0] = 0;
        return false;
    }
    return true;
}

void* ReadWholeFile(const wchar_t* path)
{
    FileHandle file(OpenForReading(path));
    LARGE_INTEGER size = {};
    if (!file.valid() || !GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxWholeFileBytes)
        return AllocateZeroed(kEmptyFileBlockBytes);
    void* block = AllocateZeroed(static_cast<std::size_t>(size.QuadPart));
    if (block == nullptr)
        return AllocateZeroed(kEmptyFileBlockBytes);
    // An empty file skips the read and returns the block made for size zero, not the 32-byte one.
    if (size.QuadPart > 0 && !ReadExactly(file.get(), block, static_cast<DWORD>(size.QuadPart))) {
        FreeBlock(block);
        return AllocateZeroed(kEmptyFileBlockBytes);
    }
    return block;
}

bool WriteWholeFile(const wchar_t* path, const void* data, std::size_t size)
{
    // The new content is written beside the file, under a name of this process.
    const std::size_t length = wcslen(path);
    // The suffix takes 13 units (a dot, eight hex digits, ".new") and the terminator one more, so
    // the name below is never cut.
    if (length == 0 || length + 16 > kDataFolderUnits)
        return false;
    wchar_t temporary[kDataFolderUnits];
    _snwprintf(temporary, kDataFolderUnits, L"%ls.%08lX.new", path, GetCurrentProcessId());
    temporary[kDataFolderUnits - 1] = 0;

    FileHandle file(CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return false;
    // Flushed before the rename, so that the final name does not point at content still waiting in
    // the system's cache.
    const bool written = WriteExactly(file.get(), data, size) && FlushFileBuffers(file.get());
    DWORD error = GetLastError();
    // The temporary file was opened without sharing and could not be renamed while this handle is
    // open. The error is taken first because closing may change it.
    file.close();
    if (!written || !MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (written)
            error = GetLastError();
        DeleteFileW(temporary);
        // The caller learns why the write failed, not how the clean-up went.
        SetLastError(error);
        return false;
    }
    return true;
}

void* ReadBitmapFile(const wchar_t* path, std::int32_t* colorTableBytes)
{
    FileHandle file(OpenForReading(path));
    if (!file.valid())
        return nullptr;
    BYTE fileHeader[kBitmapFileHeaderBytes];
    LARGE_INTEGER size = {};
    if (!ReadExactly(file.get(), fileHeader, kBitmapFileHeaderBytes) || fileHeader[0] != 'B' ||
        fileHeader[1] != 'M' || !GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxBitmapFileBytes)
        return nullptr;
    std::uint32_t pixelOffset = 0;
    // The pixel offset sits at byte 10, which is not aligned for a 32-bit read, and counts from
    // the start of the file, not of the block.
    std::memcpy(&pixelOffset, fileHeader + 10, sizeof pixelOffset);
    // The first read left the file position behind the 14-byte header, so a 1,078-byte file leaves
    // 1,064 bytes. Its success also proves that the file has at least 14 bytes, so this cannot go
    // negative.
    DWORD rest = static_cast<DWORD>(size.QuadPart - kBitmapFileHeaderBytes);
    auto* block = static_cast<std::uint8_t*>(AllocateZeroed(rest));
    if (block == nullptr)
        return nullptr;
    if (!ReadExactly(file.get(), block, rest)) {
        FreeBlock(block);
        return nullptr;
    }
    // An OS/2 header is drawn in the 40-byte form: a new block of its own.
    if (const std::size_t convertedSize = ConvertedBitmapBlockSize(block, rest, pixelOffset)) {
        auto* converted = static_cast<std::uint8_t*>(AllocateZeroed(convertedSize));
        std::uint32_t convertedOffset = 0;
        const bool done = converted != nullptr &&
                          ConvertBitmapBlock(block, rest, pixelOffset, converted, convertedSize, &convertedOffset);
        // Freed before the result is tested, so that neither outcome leaks it.
        FreeBlock(block);
        if (!done) {
            FreeBlock(converted);
            return nullptr;
        }
        block = converted;
        rest = static_cast<DWORD>(convertedSize);
        pixelOffset = convertedOffset;
    }
    std::int32_t tableBytes = 0;
    if (!PrepareBitmapBlock(block, rest, pixelOffset, &tableBytes)) {
        FreeBlock(block);
        return nullptr;
    }
    *colorTableBytes = tableBytes;
    return block;
}
