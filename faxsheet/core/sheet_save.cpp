#include "faxsheet/core/sheet_save.h"

#include "faxsheet/base/failure_trace.h"
#include "faxsheet/base/heap_block.h"
#include "faxsheet/base/host_contract.h"
#include "faxsheet/base/settings_store.h"
#include "faxsheet/core/recipient_array_win.h"
#include "faxsheet/core/save_lock.h"
#include "faxsheet/core/sheet_context.h"

#include <cwchar>
#include <vector>

namespace {

// A registry value as it stood before the save, to put back if the save fails.
struct EarlierValue {
    // False makes RestoreEarlierValue delete the value instead of writing one.
    bool present = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

EarlierValue TakeEarlierValue(const wchar_t* key, const wchar_t* name)
{
    EarlierValue earlier;
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return earlier;
    DWORD size = 0;
    // The first query has no buffer and gets only the size; the second fetches the bytes, and the
    // buffer is then trimmed to the size it reports.
    if (RegQueryValueExW(handle, name, nullptr, &earlier.type, nullptr, &size) == ERROR_SUCCESS) {
        earlier.bytes.resize(size);
        earlier.present = RegQueryValueExW(handle, name, nullptr, &earlier.type, earlier.bytes.data(), &size) ==
                          ERROR_SUCCESS;
        earlier.bytes.resize(size);
    }
    RegCloseKey(handle);
    return earlier;
}

void TraceValueFailure(const wchar_t* verb, const wchar_t* key, const wchar_t* name, DWORD error)
{
    wchar_t what[256];
    _snwprintf(what, sizeof what / sizeof what[0], L"%ls \"%ls\" under HKEY_CURRENT_USER\\%ls", verb, name, key);
    what[sizeof what / sizeof what[0] - 1] = 0;
    TraceFailure(what, error);
}

void TraceFileFailure(const wchar_t* path, DWORD error)
{
    // The path may have 16 units beyond folder and prefix, and the wording adds 25: 41 of the 64
    // spare units.
    wchar_t what[kDataFolderUnits + kModelPrefixUnits + 64];
    _snwprintf(what, sizeof what / sizeof what[0], L"write the recipient file %ls", path);
    what[sizeof what / sizeof what[0] - 1] = 0;
    TraceFailure(what, error);
}

bool WriteSheetValue(const wchar_t* key, const wchar_t* name, const void* data, std::size_t size)
{
    if (WriteRegistryValue(HKEY_CURRENT_USER, key, name, data, size))
        return true;
    TraceValueFailure(L"write the value", key, name, GetLastError());
    return false;
}

void RestoreEarlierValue(const wchar_t* key, const wchar_t* name, const EarlierValue& earlier)
{
    HKEY handle = nullptr;
    // KEY_SET_VALUE is enough both for writing a value and for deleting it.
    LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &handle);
    if (result == ERROR_SUCCESS) {
        if (earlier.present)
            result = RegSetValueExW(handle, name, 0, earlier.type, earlier.bytes.data(),
                                    static_cast<DWORD>(earlier.bytes.size()));
        else
            result = RegDeleteValueW(handle, name);
        RegCloseKey(handle);
    }
    // A failed restore is only traced: the save has failed already, and its result stays false.
    if (result != ERROR_SUCCESS)
        TraceValueFailure(L"put back the earlier value", key, name, static_cast<DWORD>(result));
}

} // namespace

bool SaveSheetResults(SheetContext* context)
{
    wchar_t key[128];
    FormatSettingsKey(context, key);
    wchar_t dataFolder[kDataFolderUnits];
    if (!GetDataFolder(dataFolder)) {
        TraceFailure(L"find the data folder for the recipient file", ERROR_PATH_NOT_FOUND);
        return false;
    }
    wchar_t recipientPath[kDataFolderUnits + kModelPrefixUnits + 16];
    _snwprintf(recipientPath, sizeof recipientPath / sizeof recipientPath[0], L"%ls%ls" FAX_RECIPIENT_FILE_ENDING, dataFolder,
               context->modelPrefix);
    recipientPath[sizeof recipientPath / sizeof recipientPath[0] - 1] = 0;

    UserRecord* recipients = BuildRecipientArray(RecipientSourcesOf(*context), *context->counts);
    if (recipients == nullptr) {
        TraceFailure(L"make the recipient list", ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }

    // From the first read of the earlier values to the last write or restore,
    // no other save of this model may come between.
    HANDLE lock = TakeSaveLock(context->modelPrefix);
    if (lock == nullptr) {
        FreeBlock(recipients);
        return false;
    }
    const EarlierValue earlierCover = TakeEarlierValue(key, kCoverOutValue);
    const EarlierValue earlierCount = TakeEarlierValue(key, kCountOutValue);
    int written = 0;
    bool saved = WriteSheetValue(key, kCoverOutValue, context->coverSettings, sizeof(CoverSheetSettings));
    if (saved) {
        ++written;
        saved = WriteSheetValue(key, kCountOutValue, context->counts, sizeof(CountRecord));
    }
    if (saved) {
        ++written;
        saved = WriteWholeFile(recipientPath, recipients, BlockSize(recipients));
        if (!saved)
            TraceFileFailure(recipientPath, GetLastError());
    }
    FreeBlock(recipients);
    // Only what this save changed is put back.
    if (!saved && written >= 1)
        RestoreEarlierValue(key, kCoverOutValue, earlierCover);
    if (!saved && written >= 2)
        RestoreEarlierValue(key, kCountOutValue, earlierCount);
    ReleaseSaveLock(lock);
    return saved;
}
