#include "faxsheet/destinations/destination_page.h"

#include <commctrl.h>

#include "faxsheet/core/page_apply.h"
#include "faxsheet/core/sheet_context.h"

namespace {

void InitDestinationPage(HWND page)
{
    GetSheetContext(page)->pageActive[kDestinationPageIndex] = 1;
}

INT_PTR ApplyDestinationPage(HWND page)
{
    return AcceptApply(page, GetSheetContext(page), kDestinationPageIndex);
}

INT_PTR OnDestinationNotify(HWND page, const NMHDR* header)
{
    switch (header->code) {
    case PSN_APPLY:
        return ApplyDestinationPage(page);
    default:
        return 0;
    }
}

} // namespace

INT_PTR CALLBACK DestinationPageProc(HWND page, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        AttachSheetContext(page, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
        InitDestinationPage(page);
        return 0;
    }
    if (GetSheetContext(page) == nullptr)
        return FALSE;
    switch (message) {
    case WM_NOTIFY:
        return OnDestinationNotify(page, reinterpret_cast<const NMHDR*>(lParam));
    default:
        return 0;
    }
}
