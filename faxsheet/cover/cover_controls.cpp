/*
 * Reads and sets the texts of the page's controls through CoverControl, which uses the lookup kept
 * in the sheet context and falls back to GetDlgItem while the page has no context.
 */
#include "faxsheet/cover/cover_controls.h"

#include "faxsheet/base/page_controls.h"
#include "faxsheet/core/sheet_context.h"

HWND CoverControl(HWND page, int controlId)
{
    SheetContext* context = GetSheetContext(page);
    return context != nullptr ? PageControl(page, context->coverControls, controlId) : GetDlgItem(page, controlId);
}

void SetCoverText(HWND page, int controlId, const wchar_t* text)
{
    SendMessageW(CoverControl(page, controlId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void SetCoverNumber(HWND page, int controlId, UINT value, bool isSigned)
{
    // The longest result, -2147483648, takes 11 units and a terminator.
    wchar_t text[16];
    wsprintfW(text, isSigned ? L"%d" : L"%u", value);
    SetCoverText(page, controlId, text);
}

void GetCoverText(HWND page, int controlId, wchar_t* text, int units)
{
    // Leaves an empty text if the control is missing and WM_GETTEXT writes nothing.
    if (units > 0)
        text[0] = 0;
    SendMessageW(CoverControl(page, controlId), WM_GETTEXT, static_cast<WPARAM>(units), reinterpret_cast<LPARAM>(text));
}
