#include "tools/faxhost/sheet_result.h"

#include <windows.h>

#include <cstring>

#include "faxsheet/base/host_contract.h"

namespace {

// The value's bytes as stored; false when the key or value is missing.
bool ReadValue(const HostPlaces& places, const wchar_t* name, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, places.registryKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    // With no buffer this call only reports the size. If the value grows before the second call,
    // that call fails and the bytes are emptied.
    bool ok = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    if (ok) {
        bytes.resize(size);
        ok = RegQueryValueExW(key, name, nullptr, nullptr, bytes.data(), &size) == ERROR_SUCCESS;
        bytes.resize(ok ? size : 0);
    }
    RegCloseKey(key);
    return ok;
}

bool ReadFileBytes(const std::wstring& path, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const DWORD size = GetFileSize(file, nullptr);
    bytes.resize(size == INVALID_FILE_SIZE ? 0 : size);
    DWORD read = 0;
    // An empty file succeeds without a read and gives no bytes.
    const bool ok = bytes.empty() || ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(ok ? read : 0);
    CloseHandle(file);
    return ok;
}

// Copies the value into a record of its own size; a shorter value leaves the
// rest zero, as the library reads it.
template <typename Record>
Record AsRecord(const std::vector<unsigned char>& bytes)
{
    // A longer value is cut at the record's size. Copying bytes over the record is valid only
    // while the record types stay trivially copyable.
    Record record{};
    if (!bytes.empty())
        std::memcpy(&record, bytes.data(), bytes.size() < sizeof record ? bytes.size() : sizeof record);
    return record;
}

} // namespace

SheetResult ReadSheetResult(const HostPlaces& places)
{
    SheetResult result;
    result.countFound = ReadValue(places, kCountOutValue, result.countBytes);
    result.counts = AsRecord<CountRecord>(result.countBytes);

    std::vector<unsigned char> bytes;
    result.recipientPath = places.dataFolder + places.modelPrefix + kRecipientFileEnding;
    result.recipientFileFound = ReadFileBytes(result.recipientPath, bytes);
    result.recipientFileBytes = bytes.size();
    const std::size_t inFile = bytes.size() / sizeof(UserRecord);
    const std::size_t counted = result.counts.userCount > 0 ? static_cast<std::size_t>(result.counts.userCount) : 0;
    result.recipients.resize(counted < inFile ? counted : inFile);
    if (!result.recipients.empty())
        std::memcpy(result.recipients.data(), bytes.data(), result.recipients.size() * sizeof(UserRecord));

    result.coverFound = ReadValue(places, kCoverOutValue, bytes);
    result.coverBytes = bytes.size();
    result.cover = AsRecord<CoverSheetSettings>(bytes);
    return result;
}
