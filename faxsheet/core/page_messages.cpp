/*
 * Sorts a page's message before the page procedure acts on it. WM_INITDIALOG has to come first,
 * since it stores the sheet context that the other branches rely on; after that, help requests go
 * to the help functions and the rest goes back to the page.
 */
#include "faxsheet/core/page_messages.h"

#include <commctrl.h>

#include "faxsheet/core/context_help.h"
#include "faxsheet/core/sheet_context.h"

namespace {

// The help file's topic of each page, by page index.
constexpr DWORD kPageHelpContexts[] = {kDestinationPageHelpContext, kCoverPageHelpContext};
// The table above is indexed by page, so a change in the page order has to fail here instead of
// opening the other page's topic.
static_assert(kDestinationPageIndex == 0 && kCoverPageIndex == 1);

} // namespace

SharedPageMessage OnSharedPageMessage(HWND page, int pageIndex, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        AttachSheetContext(page, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
        return SharedPageMessage::Initialise;
    }
    // Windows sends a dialog some messages, such as WM_SETFONT, before WM_INITDIALOG, when the
    // slot is still empty.
    if (GetSheetContext(page) == nullptr)
        return SharedPageMessage::Answered;
    switch (message) {
    case WM_HELP:
        OnHelpRequest(page, reinterpret_cast<const HELPINFO*>(lParam));
        return SharedPageMessage::Handled;
    case WM_CONTEXTMENU:
        return OnContextMenuHelp(page, reinterpret_cast<HWND>(wParam)) ? SharedPageMessage::Handled
                                                                         : SharedPageMessage::Answered;
    case WM_NOTIFY:
        // PSN_HELP is a negative number while `code` is unsigned, hence the cast.
        if (reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(PSN_HELP)) {
            ShowPageHelp(page, kPageHelpContexts[pageIndex]);
            return SharedPageMessage::Handled;
        }
        return SharedPageMessage::PageOwn;
    default:
        return SharedPageMessage::PageOwn;
    }
}
