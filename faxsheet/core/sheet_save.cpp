#include "faxsheet/core/sheet_save.h"

#include "faxsheet/base/heap_block.h"
#include "faxsheet/base/settings_store.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/destinations/recipient_array_win.h"

#include <cwchar>
#include <vector>

namespace {

// A registry value as it stood before the save, to put back if the save fails.
struct EarlierValue {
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
    if (RegQueryValueExW(handle, name, nullptr, &earlier.type, nullptr, &size) == ERROR_SUCCESS) {
        earlier.bytes.resize(size);
        earlier.present = RegQueryValueExW(handle, name, nullptr, &earlier.type, earlier.bytes.data(), &size) ==
                          ERROR_SUCCESS;
        earlier.bytes.resize(size);
    }
    RegCloseKey(handle);
    return earlier;
}

void RestoreEarlierValue(const wchar_t* key, const wchar_t* name, const EarlierValue& earlier)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &handle) != ERROR_SUCCESS)
        return;
    if (earlier.present)
        RegSetValueExW(handle, name, 0, earlier.type, earlier.bytes.data(), static_cast<DWORD>(earlier.bytes.size()));
    else
        RegDeleteValueW(handle, name);
    RegCloseKey(handle);
}

} // namespace

bool SaveSheetResults(SheetContext* context)
{
    wchar_t key[128];
    FormatSettingsKey(context, key);
    wchar_t dataFolder[kDataFolderUnits];
    if (!GetDataFolder(dataFolder))
        return false;
    wchar_t recipientPath[kDataFolderUnits + kModelPrefixUnits + 16];
    _snwprintf(recipientPath, sizeof recipientPath / sizeof recipientPath[0], L"%ls%lsREC.DAT", dataFolder,
               context->modelPrefix);
    recipientPath[sizeof recipientPath / sizeof recipientPath[0] - 1] = 0;

    UserRecord* recipients = BuildRecipientArray(context);
    if (recipients == nullptr)
        return false;

    const EarlierValue earlierCover = TakeEarlierValue(key, L"CoverPagePout");
    const EarlierValue earlierCount = TakeEarlierValue(key, L"CountPout");
    const bool saved =
        WriteRegistryValue(HKEY_CURRENT_USER, key, L"CoverPagePout", context->coverSettings, sizeof(CoverSheetSettings)) &&
        WriteRegistryValue(HKEY_CURRENT_USER, key, L"CountPout", context->counts, sizeof(CountRecord)) &&
        WriteWholeFile(recipientPath, recipients, BlockSize(recipients));
    FreeBlock(recipients);
    if (!saved) {
        RestoreEarlierValue(key, L"CoverPagePout", earlierCover);
        RestoreEarlierValue(key, L"CountPout", earlierCount);
    }
    return saved;
}
