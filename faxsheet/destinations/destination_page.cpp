#include "faxsheet/destinations/destination_page.h"

#include <commctrl.h>

#include "faxsheet/core/context_help.h"
#include "faxsheet/core/edit_filters.h"
#include "faxsheet/core/page_apply.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/resources/faxsheet_ids.h"

namespace {

void InitDestinationPage(HWND page)
{
    GetSheetContext(page)->pageActive[kDestinationPageIndex] = 1;
}

INT_PTR ApplyDestinationPage(HWND page)
{
    return AcceptApply(page, GetSheetContext(page), kDestinationPageIndex);
}

void OnDestinationCommand(HWND page, WPARAM command)
{
    const int controlId = LOWORD(command);
    if (HIWORD(command) != EN_CHANGE)
        return;
    switch (controlId) {
    case IDC_DEST_NAME:
        FilterPlainText(page, IDC_DEST_NAME);
        break;
    case IDC_DEST_FAX:
        FilterPlainText(page, IDC_DEST_FAX);
        FilterDialText(page, IDC_DEST_FAX);
        break;
    default:
        break;
    }
}

INT_PTR OnDestinationNotify(HWND page, const NMHDR* header)
{
    switch (header->code) {
    case PSN_HELP:
        ShowPageHelp(page, kDestinationPageHelpContext);
        return 0;
    case PSN_APPLY:
        return ApplyDestinationPage(page);
    default:
        return 0;
    }
}

} // namespace

INT_PTR CALLBACK DestinationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        AttachSheetContext(page, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
        InitDestinationPage(page);
        return 0;
    }
    if (GetSheetContext(page) == nullptr)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        OnDestinationCommand(page, wParam);
        return 0;
    case WM_NOTIFY:
        return OnDestinationNotify(page, reinterpret_cast<const NMHDR*>(lParam));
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
