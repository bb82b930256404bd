/*
 * Fills, hands out and frees the record that the sheet's pages share. OpenSheetContext forms the
 * registry key and file names from the model prefix, then loads the settings, counts and address
 * book. A page reaches the record through its DWLP_USER slot, and RecipientSourcesOf gives a view
 * of its lists for assembling the recipients. Loading does not stop at the first failure but
 * reports it at the end; ReleaseSheetContext frees what the context owns and then the context
 * itself.
 */
#include "faxsheet/core/sheet_context.h"

#include "faxsheet/base/heap_block.h"
#include "faxsheet/base/host_contract.h"
#include "faxsheet/base/model_prefix_win.h"
#include "faxsheet/base/record_counts.h"
#include "faxsheet/base/settings_store.h"
#include "faxsheet/base/sort_keys.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

constexpr std::size_t kPathUnits = kDataFolderUnits + kModelPrefixUnits + 16;

// A list without records still gets a block, so that a null pointer means a failed allocation,
// which OpenSheetContext reports.
template <typename Record>
Record* EmptyArray()
{
    return static_cast<Record*>(AllocateZeroed(kEmptyFileBlockBytes));
}

// The driver folder text, read up to its terminator and never past its field,
// converted from the ANSI code page and cut to 259 characters.
void TakeDriverFolder(const DriverPathRecord& record, wchar_t (&folder)[kDriverFolderUnits])
{
    const std::size_t bytes = strnlen(record.driverFolder, kDriverFolderBytes);
    wchar_t converted[kDriverFolderBytes + 1] = {};
    // Given an explicit length, the conversion adds no terminator. It returns 0 on failure and for
    // an empty text, and the folder then becomes empty.
    const int units = MultiByteToWideChar(CP_ACP, 0, record.driverFolder, static_cast<int>(bytes), converted,
                                          static_cast<int>(kDriverFolderBytes));
    const std::size_t kept = std::min<std::size_t>(units > 0 ? units : 0, kDriverFolderUnits - 1);
    std::memcpy(folder, converted, kept * sizeof(wchar_t));
    folder[kept] = 0;
}

} // namespace

void FormatSettingsKey(const SheetContext* context, wchar_t (&key)[128])
{
    // The prefix follows the root directly, so any separator has to be part of the root. The next
    // line ends a text that fills the buffer.
    _snwprintf(key, 128, L"%ls%ls", kSettingsKeyRoot, context->modelPrefix);
    key[127] = 0;
}

// The result borrows the context's arrays, so it holds only until one of them is reallocated or
// freed. The groups are destinationGroups, not destinationGroupOriginals.
RecipientSources RecipientSourcesOf(const SheetContext& context)
{
    RecipientSources sources = {};
    sources.chosenStorage = context.destinationUsers;
    // The size of the whole block, not of destinationUserCount records, because the assembled
    // array starts as a copy of all of this storage.
    sources.chosenStorageBytes = BlockSize(context.destinationUsers);
    sources.chosenCount = context.destinationUserCount;
    sources.typed = context.typedDestinations;
    sources.typedCount = context.typedDestinationCount;
    sources.available = context.availableUsers;
    sources.availableCount = context.availableUserCount;
    sources.groups = context.destinationGroups;
    sources.groupCount = context.destinationGroupCount;
    return sources;
}

void AttachSheetContext(HWND page, const PROPSHEETPAGEW* description)
{
    // The slot only borrows the pointer. A null description stores 0, so GetSheetContext gives
    // null and OnSharedPageMessage treats the page as having no context yet.
    SetWindowLongPtrW(page, DWLP_USER, description != nullptr ? description->lParam : 0);
}

SheetContext* GetSheetContext(HWND window)
{
    return reinterpret_cast<SheetContext*>(GetWindowLongPtrW(window, DWLP_USER));
}

bool OpenSheetContext(SheetContext* context)
{
    context->typedDestinations = EmptyArray<UserRecord>();
    context->destinationUsers = EmptyArray<UserRecord>();
    context->destinationGroups = EmptyArray<GroupRecord>();
    context->destinationGroupOriginals = EmptyArray<GroupRecord>();

    // The prefix has to be known before the key and the file names below are formed from it.
    GetModelPrefix(context->instance, context->modelPrefix);
    wchar_t key[128];
    FormatSettingsKey(context, key);
    wchar_t userFileName[kModelPrefixUnits + 16];
    wchar_t groupFileName[kModelPrefixUnits + 16];
    _snwprintf(userFileName, kModelPrefixUnits + 16, L"%ls" FAX_USER_FILE_ENDING, context->modelPrefix);
    _snwprintf(groupFileName, kModelPrefixUnits + 16, L"%ls" FAX_GROUP_FILE_ENDING, context->modelPrefix);

    context->coverSettings = static_cast<CoverSheetSettings*>(
        ReadRegistryValue(HKEY_CURRENT_USER, key, kCoverOutValue, sizeof(CoverSheetSettings)));
    auto* host = static_cast<CoverSheetSettings*>(
        ReadRegistryValue(HKEY_CURRENT_USER, key, kCoverInValue, sizeof(CoverSheetSettings)));
    // The host's settings are needed only for this step and are freed after it. Their absence
    // skips the step without making the opening fail, whereas missing coverSettings does.
    if (context->coverSettings != nullptr && host != nullptr)
        PrepareWorkingCoverSettings(*context->coverSettings, *host);
    FreeBlock(host);

    wchar_t dataFolder[kDataFolderUnits];
    const bool haveDataFolder = GetDataFolder(dataFolder);

    context->counts =
        static_cast<CountRecord*>(ReadRegistryValue(HKEY_CURRENT_USER, key, kCountInValue, sizeof(CountRecord)));
    auto* driverPath = static_cast<DriverPathRecord*>(
        ReadRegistryValue(HKEY_CURRENT_USER, key, kDriverPathValue, sizeof(DriverPathRecord)));

    // Without a data folder there is no file to read: the lists start empty.
    wchar_t userPath[kPathUnits] = {};
    wchar_t groupPath[kPathUnits] = {};
    if (haveDataFolder) {
        _snwprintf(userPath, kPathUnits, L"%ls%ls", dataFolder, userFileName);
        _snwprintf(groupPath, kPathUnits, L"%ls%ls", dataFolder, groupFileName);
    }
    // The user file is read twice because the two lists must be separate blocks: each has its own
    // count and is freed on its own.
    context->availableUsers = static_cast<UserRecord*>(haveDataFolder ? ReadWholeFile(userPath) : EmptyArray<UserRecord>());
    context->addressBookUsers = static_cast<UserRecord*>(haveDataFolder ? ReadWholeFile(userPath) : EmptyArray<UserRecord>());
    context->availableGroups = static_cast<GroupRecord*>(haveDataFolder ? ReadWholeFile(groupPath) : EmptyArray<GroupRecord>());

    // The host's counts are bounded by what the files really hold.
    if (context->counts != nullptr) {
        // The one count is bounded separately for each copy, since the file may have changed
        // between the two reads. Without a count record the context's counts are left alone and
        // the function returns false.
        const std::int16_t userCount = context->counts->userCount;
        context->availableUserCount = BoundedRecordCount(userCount, BlockSize(context->availableUsers),
                                                         sizeof(UserRecord), kMaxAddressBookUsers);
        context->addressBookUserCount = BoundedRecordCount(userCount, BlockSize(context->addressBookUsers),
                                                           sizeof(UserRecord), kMaxAddressBookUsers);
        context->availableGroupCount = BoundedRecordCount(context->counts->groupCount,
                                                          BlockSize(context->availableGroups),
                                                          sizeof(GroupRecord), INT16_MAX);
    }

    // A system cursor is shared, so ReleaseSheetContext does not destroy it.
    context->handCursor = LoadCursorW(nullptr, IDC_HAND);
    // The driver folder is not part of the result below: without the record, driverFolder stays as
    // it was and the sheet can still open.
    if (driverPath != nullptr)
        TakeDriverFolder(*driverPath, context->driverFolder);
    FreeBlock(driverPath);

    // On false, whatever did load stays in the context and still has to be freed with
    // ReleaseSheetContext.
    return context->typedDestinations != nullptr && context->destinationUsers != nullptr &&
           context->destinationGroups != nullptr && context->destinationGroupOriginals != nullptr &&
           context->coverSettings != nullptr && context->counts != nullptr &&
           context->availableUsers != nullptr && context->addressBookUsers != nullptr &&
           context->availableGroups != nullptr;
}

void ReleaseSheetContext(SheetContext* context)
{
    if (context == nullptr)
        return;
    if (context->drawDib != nullptr)
        DrawDibClose(context->drawDib);
    ReleaseSortKeyCache(context->sortKeys);
    // The device context goes before the bitmaps and pens below, because GDI does not properly
    // delete one that is still selected into a device context.
    if (context->previewDC != nullptr)
        DeleteDC(context->previewDC);
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(context->previewBitmap), static_cast<HGDIOBJ>(context->blackPen),
                           static_cast<HGDIOBJ>(context->facePen), static_cast<HGDIOBJ>(context->portraitBitmap),
                           static_cast<HGDIOBJ>(context->landscapeBitmap)}) {
        if (object != nullptr)
            DeleteObject(object);
    }
    // Each member must own a block of its own; if two shared one, it would be freed twice here.
    for (void* block : {static_cast<void*>(context->counts), static_cast<void*>(context->availableUsers),
                        static_cast<void*>(context->addressBookUsers), static_cast<void*>(context->typedDestinations),
                        static_cast<void*>(context->destinationUsers), static_cast<void*>(context->destinationGroups),
                        static_cast<void*>(context->destinationGroupOriginals),
                        static_cast<void*>(context->availableGroups), context->imageFile,
                        static_cast<void*>(context->coverSettings)}) {
        FreeBlock(block);
    }
    // The context is a heap block too, and goes last because its members are read up to this
    // point. GetSheetContext would still return the old pointer for a page that holds it, so no
    // page may use it afterwards.
    FreeBlock(context);
}
