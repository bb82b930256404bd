// The state that the pages and dialogs of one sheet share, from the call that
// opens the sheet until it has closed. It owns every block, drawing object and
// handle it holds except the stock white brush, the system button-face brush
// and the system hand cursor, which belong to the system.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <vfw.h>

#include <cstdint>

#include "faxsheet/base/address_records.h"
#include "faxsheet/base/cover_settings.h"
#include "faxsheet/base/model_prefix.h"
#include "faxsheet/base/page_controls.h"
#include "faxsheet/base/settings_records.h"
#include "faxsheet/core/recipient_array.h"

struct SortKeyCache;

constexpr int kDestinationPageIndex = 0;
constexpr int kCoverPageIndex = 1;

struct SheetContext {
    HINSTANCE instance;
    std::int32_t pageActive[2];  // 1 from a page's start until it accepts OK
    HDC previewDC;
    HBITMAP previewBitmap;
    HBRUSH whiteBrush;
    HBRUSH faceBrush;
    HPEN blackPen;
    HPEN facePen;
    HCURSOR handCursor;
    std::int16_t currentItemIndex;
    std::int16_t currentItemImage;
    HBITMAP portraitBitmap;
    HBITMAP landscapeBitmap;
    void* imageFile;
    std::int32_t imageColorTableBytes;
    CountRecord* counts;
    UserRecord* availableUsers;
    UserRecord* typedDestinations;
    UserRecord* destinationUsers;
    GroupRecord* destinationGroups;
    GroupRecord* destinationGroupOriginals;
    GroupRecord* availableGroups;
    UserRecord* addressBookUsers;
    std::int16_t availableUserCount;
    std::int16_t typedDestinationCount;
    std::int16_t destinationUserCount;
    std::int16_t availableGroupCount;
    std::int16_t destinationGroupCount;
    std::int16_t addressBookUserCount;
    CoverSheetSettings* coverSettings;
    wchar_t driverFolder[kDriverFolderUnits];
    wchar_t modelPrefix[kModelPrefixUnits];
    HDRAWDIB drawDib;
    std::int32_t recipientCount;
    std::int32_t zoomLimit;
    SortKeyCache* sortKeys;  // the lists' sort keys, made when first needed
    PageControls coverControls;  // the Cover Sheet page's, kept as they are looked up
};

// Stores the sheet context named by the page description in the page's
// DWLP_USER slot (at WM_INITDIALOG).
void AttachSheetContext(HWND page, const PROPSHEETPAGEW* description);

// The sheet context of a page or dialog, or null before WM_INITDIALOG.
SheetContext* GetSheetContext(HWND window);

// Fills a zero-filled context whose `instance` is set from the registry values
// and files of the host. Returns false when a block cannot be allocated.
bool OpenSheetContext(SheetContext* context);

// Frees everything the context holds, and the context itself.
void ReleaseSheetContext(SheetContext* context);

// The destination list's record arrays as the recipient assembly reads them.
RecipientSources RecipientSourcesOf(const SheetContext& context);

// "SoftWare\VIZUV\<prefix>", the key of our registry values below HKCU.
void FormatSettingsKey(const SheetContext* context, wchar_t (&key)[128]);
