#include "faxsheet/entry/recipient_sheet.h"

#include <commctrl.h>

#include <cstddef>

#include "faxsheet/base/heap_block.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/cover/cover_page.h"
#include "faxsheet/cover/cover_renderer.h"
#include "faxsheet/destinations/destination_page.h"
#include "faxsheet/resources/faxsheet_ids.h"

HINSTANCE g_moduleInstance = nullptr;

// The C++ runtime's own release: frees the buffer that it sets aside at load
// for exceptions thrown when memory runs out. Nothing may throw after it.
namespace __gnu_cxx {
void __freeres();
}

namespace {

struct SheetPageRow {
    int dialogId;
    int titleId;  // -1 ends the table
    DLGPROC pageProc;
};

const SheetPageRow kSheetPages[] = {
    {IDD_DESTINATION_PAGE, IDS_DESTINATION_SETTINGS, DestinationPageProc},
    {IDD_COVER_PAGE, IDS_COVER_SHEET, CoverPageProc},
    {-1, -1, nullptr},
};

// The second version of the sheet description ends with the header bitmap.
constexpr DWORD kSheetHeaderV2Size = offsetof(PROPSHEETHEADERW, hbmHeader) + sizeof(HBITMAP);

constexpr int kMaxSheetPages = 2;
constexpr int kPageTitleUnits = 66;
constexpr int kCaptionUnits = 128;

// What the library holds for the life of the process, given back when a host
// unloads it (a host may load it for every print job). The C++ runtime's
// buffer goes last, once nothing of ours runs any more. The help control's
// module stays: freeing another library here, under the loader's lock, could
// wait on that library's own threads or pull code from under a window of it.
void ReleaseLibrary()
{
    ReleaseRenderCanvas();
    __gnu_cxx::__freeres();
}

} // namespace

HPROPSHEETPAGE CreateSheetPage(HINSTANCE instance, int dialogId, int titleId, DLGPROC pageProc, void* context)
{
    wchar_t title[kPageTitleUnits] = {};
    LoadStringW(instance, titleId, title, kPageTitleUnits);

    PROPSHEETPAGEW page = {};
    page.dwSize = PROPSHEETPAGEW_V2_SIZE;
    page.dwFlags = PSP_USETITLE | PSP_HASHELP;
    page.hInstance = instance;
    page.pszTemplate = MAKEINTRESOURCEW(dialogId);
    page.pszTitle = title;
    page.pfnDlgProc = pageProc;
    page.lParam = reinterpret_cast<LPARAM>(context);
    return CreatePropertySheetPageW(&page);
}

INT_PTR ShowRecipientSheet(HWND owner, HINSTANCE instance)
{
    auto* context = static_cast<SheetContext*>(AllocateZeroed(sizeof(SheetContext)));
    if (context == nullptr)
        return -1;
    context->instance = instance;
    if (!OpenSheetContext(context)) {
        ReleaseSheetContext(context);
        return -1;
    }

    HPROPSHEETPAGE pages[kMaxSheetPages] = {};
    UINT pageCount = 0;
    for (const SheetPageRow* row = kSheetPages; row->titleId > 0 && pageCount < kMaxSheetPages; ++row)
        pages[pageCount++] = CreateSheetPage(instance, row->dialogId, row->titleId, row->pageProc, context);

    wchar_t caption[kCaptionUnits] = {};
    LoadStringW(context->instance, IDS_DESTINATION_SETTINGS, caption, kCaptionUnits);

    PROPSHEETHEADERW sheet = {};
    sheet.dwSize = kSheetHeaderV2Size;
    sheet.dwFlags = PSH_NOAPPLYNOW | PSH_HASHELP;
    sheet.hwndParent = owner;
    sheet.hInstance = instance;
    sheet.pszCaption = caption;
    sheet.nPages = pageCount;
    sheet.nStartPage = 0;
    sheet.phpage = pages;

    const INT_PTR result = PropertySheetW(&sheet);
    ReleaseSheetContext(context);
    return result;
}

// GetReciverInfo (sic: the host's contract): the name the driver calls.
extern "C" INT_PTR WINAPI GetReciverInfo()
{
    HWND owner = GetActiveWindow();
    InitCommonControls();
    return ShowRecipientSheet(owner, g_moduleInstance);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        g_moduleInstance = instance;
        return TRUE;
    case DLL_PROCESS_DETACH:
        // At the end of the process the system frees everything itself;
        // FreeLibrary (no `reserved`) leaves the process running.
        if (reserved == nullptr)
            ReleaseLibrary();
        return TRUE;
    case DLL_THREAD_ATTACH:
    case DLL_THREAD_DETACH:
        return TRUE;
    default:
        return FALSE;
    }
}
