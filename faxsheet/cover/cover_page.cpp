#include "faxsheet/cover/cover_page.h"

#include <commctrl.h>

#include "faxsheet/core/context_help.h"
#include "faxsheet/core/edit_filters.h"
#include "faxsheet/core/page_apply.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/resources/faxsheet_ids.h"

namespace {

void InitCoverPage(HWND page)
{
    GetSheetContext(page)->pageActive[kCoverPageIndex] = 1;
}

INT_PTR ApplyCoverPage(HWND page)
{
    return AcceptApply(page, GetSheetContext(page), kCoverPageIndex);
}

void OnCoverCommand(HWND page, WPARAM command)
{
    if (LOWORD(command) == IDC_COVER_SUBJECT && HIWORD(command) == EN_CHANGE)
        FilterPlainText(page, IDC_COVER_SUBJECT);
}

INT_PTR OnCoverNotify(HWND page, const NMHDR* header)
{
    switch (header->code) {
    case PSN_HELP:
        ShowPageHelp(page, kCoverPageHelpContext);
        return 0;
    case PSN_APPLY:
        return ApplyCoverPage(page);
    default:
        return 0;
    }
}

} // namespace

INT_PTR CALLBACK CoverPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        AttachSheetContext(page, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
        InitCoverPage(page);
        return 0;
    }
    if (GetSheetContext(page) == nullptr)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        OnCoverCommand(page, wParam);
        return 0;
    case WM_NOTIFY:
        return OnCoverNotify(page, reinterpret_cast<const NMHDR*>(lParam));
    case WM_HELP:
        OnHelpRequest(page, reinterpret_cast<const HELPINFO*>(lParam));
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenuHelp(page, reinterpret_cast<HWND>(wParam));
        return 0;
    default:
        return 0;
    }
}
