#include "faxsheet/cover/cover_page.h"

#include <commctrl.h>

#include "faxsheet/core/page_apply.h"
#include "faxsheet/core/sheet_context.h"

namespace {

void InitCoverPage(HWND page)
{
    GetSheetContext(page)->pageActive[kCoverPageIndex] = 1;
}

INT_PTR ApplyCoverPage(HWND page)
{
    return AcceptApply(page, GetSheetContext(page), kCoverPageIndex);
}

INT_PTR OnCoverNotify(HWND page, const NMHDR* header)
{
    switch (header->code) {
    case PSN_APPLY:
        return ApplyCoverPage(page);
    default:
        return 0;
    }
}

} // namespace

INT_PTR CALLBACK CoverPageProc(HWND page, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        AttachSheetContext(page, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
        InitCoverPage(page);
        return 0;
    }
    if (GetSheetContext(page) == nullptr)
        return FALSE;
    switch (message) {
    case WM_NOTIFY:
        return OnCoverNotify(page, reinterpret_cast<const NMHDR*>(lParam));
    default:
        return 0;
    }
}
